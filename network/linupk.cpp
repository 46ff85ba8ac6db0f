/** @file linupk.cpp Line and depot-track references in line conditions, older list forms, depot-track pair lists. */
#include "network/linupk.h"

#include <cstring>
#include <vector>

#include "network/zugkind.h"
#include "network/lincond.h"

namespace {

const uint32_t kNoOtherAction = 0xE07E3FFF;  // every flag but the next line, the windows and the selection parts
const uint32_t kTrackMarker = 0x8000;        // kept with a timed group's track
const uint32_t kKeyword1 = 0x40000001;       // first keyword form, n = 1
const uint32_t kKeyword2From999 = 0x200003E7;
const uint32_t kKeyword2From99999 = 0x2001869F;
const int kTimesInMax = 1200;

// Removes n words at index at from a list of len words.
void Remove(uint32_t* list, int len, int at, int n) {
  memmove(list + at, list + at + n, sizeof(uint32_t) * size_t(len - at - n));
}

// The current-form layout of the entry at list[i]; -1 when the rest of the list is damaged.
int Layout(const uint32_t* list, int len, int i, LinCondParts* p) {
  return LinCondLayout(list + i, len - i, NV_CURRENT, 1, p);
}

// Applies fn(group) to every timed group (departures and trips) of the entry.
template <class Fn>
void ForEachTimedGroup(uint32_t* e, const LinCondParts& p, Fn fn) {
  int parts[2] = {p.departures, p.trips};
  for (int off : parts) {
    if (off < 0) continue;
    uint32_t c = e[off];
    for (uint32_t g = 0; g < c; g++) fn(e + off + 1 + 4 * g);
  }
}

// Sizes of the parts of the u16 form, in storage order.
const struct {
  uint16_t flag;
  int words;
} kForm16Parts[] = {
    {0x8000, 2}, {0x4000, 1}, {0x0800, 2}, {0x0400, 1}, {0x1000, 1}, {0x2000, 1}, {0x0200, 1},
    {0x0100, 1}, {0x0080, 1}, {0x0040, 1}, {0x0020, 2}, {0x0010, 2}, {0x0008, 2}, {0x0004, 2},
};

uint32_t Form16Flags() {
  uint32_t f = 0;
  for (const auto& part : kForm16Parts) f |= part.flag;
  return f;
}

// An old time word (hour << 8 | minute) as an every-day week time.
uint32_t OldTime(uint16_t w) { return 0x7F000000u | uint32_t(w >> 8) << 16 | uint32_t(w & 0xFF) << 8; }

}  // namespace

int LinCondHasLin(const uint32_t* list, int len, uint32_t lin) {
  if (lin == 0 || !list) return 0;
  for (int i = 0; i < len;) {
    LinCondParts p;
    int size = Layout(list, len, i, &p);
    if (size < 0) return 0;
    const uint32_t* e = list + i;
    for (int k = 0; k < p.n; k++)
      if (e[1 + k] == lin) return 1;
    if (p.nextLin >= 0 && e[p.nextLin] == lin) return 1;
    i += size;
  }
  return 0;
}

int LinCondDelLin(uint32_t* list, int len, uint32_t lin, int dropNextLin) {
  if (lin == 0) return len;
  if (len < 1 || !list) return 0;
  int i = 0;
  while (i < len) {
    LinCondParts p;
    int size = Layout(list, len, i, &p);
    if (size < 0) break;  // a damaged rest is left as it is
    uint32_t* e = list + i;
    int pos = -1;
    for (int k = 0; k < p.n && pos < 0; k++)
      if (e[1 + k] == lin) pos = k;
    bool nextIsLin = p.nextLin >= 0 && e[p.nextLin] == lin;
    if (pos >= 0) {
      if (p.n == 1 || nextIsLin) {
        Remove(list, len, i, size);
        len -= size;
      } else {
        Remove(list, len, i + 1 + pos, 1);  // the entry is looked at again: it may name the line twice
        len--;
        e[0]--;
      }
      continue;
    }
    if (nextIsLin) {
      if (dropNextLin == 1 && (p.flags & kNoOtherAction) == 0) {
        Remove(list, len, i, size);
        len -= size;
        continue;
      }
      Remove(list, len, i + p.nextLin, 1);
      len--;
      e[1 + p.n] &= ~uint32_t(LCF_NEXT_LIN);
      i += size - 1;
      continue;
    }
    i += size;
  }
  return len;
}

int LinCondDelDepGl(uint32_t* list, int len, uint32_t depot, uint32_t track) {
  if (!list) return len;
  for (int i = 0; i < len;) {
    LinCondParts p;
    int size = Layout(list, len, i, &p);
    if (size < 0) break;
    uint32_t* e = list + i;
    ForEachTimedGroup(e, p, [&](uint32_t* g) {
      if (g[1] == depot && (track == 0 || (g[2] & ~kTrackMarker) == track)) {
        g[1] = 0;
        g[2] &= kTrackMarker;
      }
    });
    if (p.depot >= 0 && (e[p.depot] & 4) && e[p.depot + 1] == depot &&
        (track == 0 || e[p.depot + 2] == track)) {
      // Evaluation then sends the train to its home depot track.
      e[p.depot + 1] = 0;
      e[p.depot + 2] = 0;
    }
    i += size;
  }
  return len;
}

void LinCondRenDepGl(uint32_t* list, int len, uint32_t depot, uint32_t newTrack, uint32_t oldTrack) {
  if (!list) return;
  for (int i = 0; i < len;) {
    LinCondParts p;
    int size = Layout(list, len, i, &p);
    if (size < 0) return;
    uint32_t* e = list + i;
    ForEachTimedGroup(e, p, [&](uint32_t* g) {
      if (((g[0] >> 16) & 0xFF) != 24 && g[1] == depot && (g[2] & ~kTrackMarker) == oldTrack)
        g[2] = newTrack | (g[2] & kTrackMarker);
    });
    if (p.depot >= 0 && (e[p.depot] & 4) && e[p.depot + 1] == depot && e[p.depot + 2] == oldTrack)
      e[p.depot + 2] = newTrack;
    i += size;
  }
}

int LinCondCopyLin(const uint32_t* src, int len, uint32_t* target, int* newLen, uint32_t newLin, uint32_t srcLin) {
  if (len > LINCOND_MAX) len = LINCOND_MAX;  // no list holds more
  std::vector<uint32_t> in;
  if (src && len > 0) in.assign(src, src + len);  // the target may be the source itself
  if (target && len > 0) memcpy(target, in.data(), sizeof(uint32_t) * size_t(len));
  if (newLen) *newLen = len < 0 ? 0 : len;
  if (newLin == 0 || len < 1 || !target) return -1;
  int out = 0;
  bool overflow = false, grown = false;
  for (int i = 0; i < len;) {
    LinCondParts p;
    int size = LinCondLayout(in.data() + i, len - i, NV_CURRENT, 1, &p);
    if (size < 0) {  // a damaged rest is copied as it is
      memcpy(target + out, in.data() + i, sizeof(uint32_t) * size_t(len - i));
      out += len - i;
      break;
    }
    const uint32_t* e = in.data() + i;
    int pos = -1;
    for (int k = 0; k < p.n && pos < 0; k++)
      if (e[1 + k] == srcLin) pos = k;
    // The whole list must stay within its words: what is copied, this entry grown, and the rest after it.
    if (pos >= 0 && (p.n >= LINCOND_MAX_ITEMS || out + 1 + (len - i) > LINCOND_MAX)) {
      overflow = true;
      pos = -1;
    }
    if (pos >= 0) {
      int head = 2 + pos;  // n and the ids up to the source line
      memcpy(target + out, e, sizeof(uint32_t) * size_t(head));
      target[out] = e[0] + 1;
      target[out + head] = newLin;
      memcpy(target + out + head + 1, e + head, sizeof(uint32_t) * size_t(size - head));
      out += size + 1;
      grown = true;
    } else {
      memcpy(target + out, e, sizeof(uint32_t) * size_t(size));
      out += size;
    }
    i += size;
  }
  if (newLen) *newLen = out;
  if (!overflow) return 0;
  return grown ? -3 : -2;
}

int DepGlPairEnd(const uint32_t*, int index) { return index + 2; }

int DepGlPairIndex(const uint32_t*, int n) { return 2 * n; }

int DepGlListHas(const uint32_t* list, int len, uint32_t depot, uint32_t track) {
  if (!list) return 0;
  for (int i = 0; i + 1 < len; i = DepGlPairEnd(list, i))
    if (list[i] == depot && (track == 0 || list[i + 1] == track || list[i + 1] == 0)) return 1;
  return 0;
}

int DepGlListDel(uint32_t* list, int len, uint32_t depot, uint32_t track) {
  if (!list || len < 1) return 0;
  int out = 0;
  for (int i = 0; i + 1 < len; i += 2) {
    if (list[i] == depot && (track == 0 || list[i + 1] == track)) continue;
    list[out] = list[i];
    list[out + 1] = list[i + 1];
    out += 2;
  }
  return out;
}

void DepGlListRenum(uint32_t* list, int len, uint32_t depot, uint32_t newTrack, uint32_t oldTrack) {
  if (!list) return;
  for (int i = 0; i + 1 < len; i += 2)
    if (list[i] == depot && list[i + 1] == oldTrack) list[i + 1] = newTrack;
}

int DepGlListFrom16(const uint16_t* list, int count, uint32_t* target) {
  if (count < 0 || (count > 0 && (!list || !target))) return -1;
  int pairs = count / 2;  // a lone word at the end belongs to no pair
  for (int k = 0; k < pairs; k++) {
    target[2 * k] = list[2 * k];
    target[2 * k + 1] = 0;
  }
  return 2 * pairs;
}

int LinCond16EntrySize(const uint16_t* entry) {
  int size = 2;
  for (const auto& part : kForm16Parts)
    if (entry[1] & part.flag) size += part.words;
  return size;
}

int LinCond16EntryEnd(const uint16_t* list, int index) { return index + LinCond16EntrySize(list + index); }

int UpgradeLinCond16(uint16_t* list, int count) {
  if (count < 0 || (count > 0 && !list)) return -1;
  for (int i = 0; i < count;) {
    uint16_t w = list[i];
    memmove(list + i + 2, list + i + 1, sizeof(uint16_t) * size_t(count - i - 1));
    count++;
    list[i] = w & 0x33FF;
    list[i + 1] = w & 0xCC00;
    int size = LinCond16EntrySize(list + i);
    if (i + size > count) return -1;
    i += size;
  }
  return count;
}

int ConvertLinCond(const uint16_t* list, int count, uint32_t* target) {
  if (count < 0 || (count > 0 && (!list || !target))) return -2;
  const uint32_t known = Form16Flags();
  uint32_t out[LINCOND_MAX + 32];  // room for one entry beyond the limit before the check
  int o = 0;
  for (int i = 0; i < count;) {
    const uint16_t* e = list + i;
    if (i + 2 > count) return -2;
    int size = LinCond16EntrySize(e);
    if (i + size > count) return -2;
    uint32_t flags = e[1] & known;
    out[o++] = 1;
    out[o++] = e[0];
    int flagsAt = o++;
    int j = 2;
    if (flags & 0x8000) {
      uint16_t f = e[j], t = e[j + 1];
      j += 2;
      uint32_t from = OldTime(f);
      // The stored to minute is included: the window ends one minute later.
      uint32_t th = t >> 8, tm = (t & 0xFF) + 1;
      if (tm >= 60) {
        tm = 0;
        th = (th + 1) % 24;
      }
      uint32_t to = 0x7F000000u | th << 16 | tm << 8;
      if (to == from) to = OldTime(t) | 59;  // a whole day: up to its last second
      out[o++] = 1;
      out[o++] = from;
      out[o++] = to;
    }
    auto copy1 = [&](uint32_t flag) {
      if (flags & flag) out[o++] = e[j++];
    };
    auto join2 = [&](uint32_t flag) {
      if (flags & flag) {
        out[o++] = uint32_t(e[j]) | uint32_t(e[j + 1]) << 16;
        j += 2;
      }
    };
    auto timed = [&](uint32_t flag) {
      if (!(flags & flag)) return;
      uint16_t tw = e[j], depot = e[j + 1];
      j += 2;
      out[o++] = 1;
      if ((tw >> 8) != 24) {
        out[o++] = OldTime(tw);
        out[o++] = depot;
        out[o++] = 1;
      } else {
        out[o++] = 24u << 16;
        out[o++] = 0;
        out[o++] = 0;
      }
      out[o++] = 1;
    };
    copy1(0x4000);
    join2(0x0800);
    if (flags & 0x0400) {
      uint32_t cat = 0, kind = 0;
      OldKindBits(e[j++], &cat, &kind);
      flags |= LCF_KIND;
      out[o++] = kind;
      out[o++] = cat;
    }
    copy1(0x1000);
    copy1(0x2000);
    copy1(0x0200);
    copy1(0x0100);
    copy1(0x0080);
    copy1(0x0040);
    timed(0x0020);
    timed(0x0010);
    join2(0x0008);
    join2(0x0004);
    out[flagsAt] = flags;
    if (o > LINCOND_MAX) return -1;
    i += size;
  }
  if (o > 0) memcpy(target, out, sizeof(uint32_t) * size_t(o));
  return o;
}

int UpgradeLinCondTimes(uint32_t* list, int count, int addNumber) {
  if (!list || count < 0 || count > kTimesInMax) return -2;
  if (count == 0) {
    if (!addNumber) return 0;
    // Any line, numbered by the second keyword form from 999.
    list[0] = 1;
    list[1] = 0;
    list[2] = LCF_NUMBER;
    list[3] = kKeyword2From999;
    return 4;
  }
  std::vector<uint32_t> in(list, list + count);
  int o = 0;
  for (int i = 0; i < count;) {
    LinCondParts p;
    int size = LinCondLayout(in.data() + i, count - i, NV_U32_TAGS, 1, &p);
    if (size < 0) return -2;
    const uint32_t* e = in.data() + i;
    int windows = p.times >= 0 ? int(e[p.times]) : 0;
    bool addHere = addNumber && p.number < 0;  // an entry with its own number keeps it
    int outSize = size + windows + (addHere ? 1 : 0);
    if (o + outSize > LINCOND_MAX) return -1;
    int head = 2 + p.n;
    memcpy(list + o, e, sizeof(uint32_t) * size_t(head));
    if (addNumber) list[o + head - 1] |= LCF_NUMBER;
    o += head;
    int k = head;
    if (p.times >= 0) {
      list[o++] = uint32_t(windows);
      for (int w = 0; w < windows; w++) {
        list[o++] = e[p.times + 1 + 2 * w];
        list[o++] = e[p.times + 2 + 2 * w];
        list[o++] = 0;  // plain window
      }
      k = p.times + 1 + 2 * windows;
    }
    memcpy(list + o, e + k, sizeof(uint32_t) * size_t(p.numberAt - k));
    o += p.numberAt - k;
    k = p.numberAt;
    if (p.number >= 0) {
      uint32_t nr = e[p.number];
      list[o++] = nr == 32767 ? kKeyword1 : nr == 32766 ? kKeyword2From999 : nr;
      k++;
    } else if (addHere) {
      list[o++] = kKeyword2From999;
    }
    memcpy(list + o, e + k, sizeof(uint32_t) * size_t(size - k));
    o += size - k;
    i += size;
  }
  return o;
}

int UpgradeLinCondOld(uint32_t* list, int count) {
  if (!list || count < 0 || count > LINCOND_MAX) return -2;
  int i = 0;
  while (i < count) {
    LinCondParts p;
    // The number part is found through the whole layout, chance and compare parts included: skipping
    // them would take another part's word for the number in entries that have them.
    int size = Layout(list, count, i, &p);
    if (size < 0) return -2;
    if (p.number >= 0) {
      uint32_t& nr = list[i + p.number];
      if (nr == uint32_t(-2))
        nr = kKeyword1;
      else if (nr == uint32_t(-3))
        nr = kKeyword2From99999;
    }
    i += size;
  }
  return i;
}
