// Wording of shipped texts that users reported: a message's sentence ends, a count reads right for one, radios
// of one group are told apart by their labels, and a switch type has one name in every text.
#include <gtest/gtest.h>

#include <cwchar>
#include <set>
#include <string>

#include "platform/text.h"

namespace {

TEST(ShippedWording, MessagesCountsAndRadios) {
  // Notes end their sentence.
  for (uint32_t id : {11143u}) {
    const std::wstring t = GetText(id);
    ASSERT_FALSE(t.empty()) << id;
    EXPECT_EQ(t.back(), L'.') << id;
  }
  // A count of one reads as well as any other.
  for (uint32_t id : {19487u}) {
    wchar_t one[200];
    swprintf(one, 200, GetText(id), 1);
    EXPECT_EQ(std::wstring(one).find(L"1 sets"), std::wstring::npos) << id;
  }
  // The graphic editor's six plane radios.
  std::set<std::wstring> planes;
  for (uint32_t id : {13711u, 13712u, 13709u, 13713u, 13714u, 13715u}) planes.insert(GetText(id));
  EXPECT_EQ(planes.size(), 6u);
  // The list export's switch count and record line name type 1 as the switch type dialog does.
  const std::wstring trailing = GetText(21527);
  ASSERT_FALSE(trailing.empty());
  for (uint32_t id : {15001u, 15051u}) {
    const std::wstring t = GetText(id);
    EXPECT_NE(t.find(trailing), std::wstring::npos) << id;
    EXPECT_EQ(t.find(L"manual"), std::wstring::npos) << id;
  }
}

}  // namespace
