/** @file netpw.h Layout password: the password flag, the stored form and the entered form. */
#pragma once
#include <cstdint>

/** Most characters of the stored form; the form has room for this many and two bytes more. */
const int NETPW_FORM_MAX = 16;
/** Highest index of the stored form that the password bytes of the layout file carry. */
const int NETPW_BYTE_LAST = 16;

/** 1 when the layout has a password. */
int GetNetPwFlag();
/** Sets (1) or clears (0) the password flag. */
void SetNetPwFlag(int on);
/** Byte i of the stored form: 0 at or beyond its end and for i outside 0..16. */
uint8_t GetNetPwByte(int i);
/** Stores byte i (0..16) of the stored form, as the layout file's password bytes come in. */
void SetNetPwByte(int i, uint8_t b);
/** Empties the stored form. */
void ClearNetPwForm();
/** Empties the entered form: the next save asks for the password again. */
void ClearNetPwEntered();
/**
 * 0 when the layout has no password or it has been entered for this layout, else 1. The question
 * itself comes with the password dialog; until then a protected layout is never saved over.
 */
int AskNetPassword();
