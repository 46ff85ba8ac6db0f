/** @file classes.h Window-class and mutex names shared by both programs. */
#pragma once

#define ZORV_CLASS_STATUS L"QK_ZORVW32_3871_Status"
#define ZORV_CLASS_EDIT L"QK_ZORVW32_3871_Edit"
#define ZORV_CLASS_INFOBOX L"QK_ZORVW32_3871_InfoBox"
#define ZORV_CLASS_UHR L"QK_ZORVW32_3871_Uhr"
#define ZORV_MUTEX_NAME L"QK_ZORVW32_3871_Mutex"
