// The program's title pictures, drawn by code: stylised layouts with trains, trams and buses by day,
// at dusk and at night, with the program's name, written as the title file zorv.tbd in format '9'.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct TitleGenFile {
  std::string name;
  std::vector<unsigned char> bytes;
};

/** One drawn picture: pixel values 0xRRGGBB, rows from the top. */
struct TitlePicture {
  int width, height;
  uint32_t background;  // the commonest value, stored as the picture's background colour
  std::vector<uint32_t> pixels;
};

/** Every title picture, in file order; the last one is shown only when asked for by number -2. */
std::vector<TitlePicture> DrawTitlePictures();
/** The title file of the pictures: text header, magic, format '9', count, distances, pictures. */
std::vector<unsigned char> TitleFileBytes(const std::vector<TitlePicture>& pictures);
/** The one generated file, zorv.tbd. */
std::vector<TitleGenFile> GenerateTitleFile();
