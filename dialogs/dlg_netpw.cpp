/** @file dlg_netpw.cpp The layout password dialogs, plain descriptor forms on the dialog engine. */
#include "dialogs/dlg_netpw.h"

#include <cstring>

#include "ui/dialog.h"

namespace {

/** Caption, help topic, first static text and static controls of each dialog. */
struct NetPwForm {
  int templ;
  uint32_t caption;
  uint16_t help;
  uint16_t firstText;  ///< text of static 190; the following statics take the following texts
  int statics;         ///< statics before the hint line
};
const NetPwForm kForms[] = {
    {NETPW_DLG_ASK, 11760, 42018, 11761, 2},     // statics 190, 191; hint 192
    {NETPW_DLG_CHANGE, 11780, 42019, 11781, 4},  // statics 190..193; hint 194
};
/** The hint line under the field, the same text in both dialogs. */
const uint16_t kHintText = 11684;

/** Room for the longest list: caption, five texts, the field, three buttons and the end. */
const size_t kDescBytes = sizeof(DlgCaptionItem) + 5 * sizeof(DlgTextIdItem) + sizeof(DlgEditItem) + 4;

/** Appends one item to the packed list. */
template <class Item>
void Put(uint8_t*& p, const Item& item) {
  memcpy(p, &item, sizeof item);
  p += sizeof item;
}

}  // namespace

int RunNetPwDialog(int templ, int focus, wchar_t* text, int cap) {
  const NetPwForm* f = nullptr;
  for (const NetPwForm& k : kForms)
    if (k.templ == templ) f = &k;
  if (!f || !text || cap < 1) return 1;
  uint8_t desc[kDescBytes];
  uint8_t* p = desc;
  DlgCaptionItem c = {};
  c.type = DLG_CAPTION_ID;
  c.textId = f->caption;
  c.help = f->help;
  c.focus = focus;
  Put(p, c);
  for (int i = 0; i <= f->statics; i++)
    Put(p, DlgTextIdItem{DLG_STATIC_ID, 0, (uint16_t)(190 + i), (uint16_t)(i < f->statics ? f->firstText + i : kHintText)});
  DlgEditItem e = {};
  e.type = DLG_EDIT;
  e.control = NETPW_FIELD;
  e.buffer = text;
  e.capacity = cap;
  e.flags = DLG_EDIT_TRIM;
  Put(p, e);
  *p++ = DLG_OK;
  *p++ = DLG_HELP;
  *p++ = DLG_CANCEL;
  *p = DLG_END;
  int rc = RunDialog(DlgOwnerWnd(1), templ, DlgF_Einfach, desc);
  return rc == 2 ? 2 : 1;
}
