// The texts a picture carries come back from its file: a PNG's tEXt
// chunks, a GIF's comment of any length; a file that is cut short or
// damaged says so.
#include "formats/picture_texts.h"

#include <gtest/gtest.h>

#include <string>

#include "formats/gif_movie.h"
#include "formats/lattice_png.h"

namespace quarnel {
namespace {

TLatticePicture Picture() {
  TLatticePicture picture(8, 4);
  picture.FillRect(0, 0, 4, 4, 200);
  return picture;
}

std::string Gif(const std::string& comment) {
  std::string file;
  TGifMovie movie([&file](const unsigned char* bytes, std::size_t size) {
    file.append(reinterpret_cast<const char*>(bytes), size);
    return true;
  },
                  8, 4, DefaultFramesPerSecond);
  movie.AddFrame(Picture());
  movie.Finish(comment);
  return file;
}

// Texts whose comment is shorter than a sub-block, fills one exactly, and
// spans several.
TPngTexts Texts(std::size_t length) { return {{"Software", "Quarnel"}, {"Quarnel run", std::string(length, 'r')}}; }

TEST(PictureTexts, ComeBackFromAPngAndFromAGifComment) {
  for (const std::size_t length : {0, 1, 222, 223, 224, 478, 479, 2000}) {
    const TPngTexts texts = Texts(length);
    EXPECT_EQ(PictureTexts(LatticePng(Picture(), texts)), texts) << length;
    EXPECT_EQ(PictureTexts(Gif(TextsComment(texts))), texts) << length;
  }
  EXPECT_EQ(TextsComment(Texts(3)), "Software: Quarnel\nQuarnel run: rrr\n");
  EXPECT_TRUE(PictureTexts(Gif("")).empty());
}

TEST(PictureTexts, AFileCutShortOrDamagedIsRefusedWithWhatIsWrong) {
  const std::string gif = Gif(TextsComment(Texts(300)));
  const std::string png = LatticePng(Picture(), Texts(10));
  std::string badBlock = gif;
  badBlock[6 + 7 + 3 * 256] = 'x';  // where the first block starts
  std::string badCrc = png;
  badCrc[8 + 12 + 13 + 8] ^= 1;  // in the second chunk
  const std::pair<std::string, std::string> cases[] = {
      {"hello", "it is neither a PNG nor a GIF file"},
      {gif.substr(0, 10), "the GIF file is cut short"},
      {gif.substr(0, gif.size() - 1), "the GIF file is cut short"},
      {gif.substr(0, gif.size() - 200), "the GIF file is cut short"},
      {badBlock, "the GIF file is damaged"},
      {png.substr(0, png.size() - 5), "the PNG file is cut short"},
      {badCrc, "the PNG file is damaged (a chunk's checksum is wrong)"},
  };
  for (const auto& [file, message] : cases) {
    try {
      PictureTexts(file);
      ADD_FAILURE() << message;
    } catch (const EPngError& error) {
      EXPECT_EQ(error.what(), message);
    }
  }
}

// The page's chart: another encoder's PNG takes the run's texts in after
// its header chunk, which must be one: 13 bytes long.
TEST(PictureTexts, TextsPutIntoAPngComeBackAfterItsOwn) {
  const std::string png = LatticePng(Picture(), {{"Own", "text"}});
  const TPngTexts texts = Texts(5);
  TPngTexts expected = texts;
  expected.emplace_back("Own", "text");
  EXPECT_EQ(PictureTexts(WithPngTexts(png, texts)), expected);
  std::string longHeader = png;
  longHeader[11] = 14;
  for (const std::string& file : {std::string("hello"), png.substr(0, 30), longHeader}) {
    try {
      WithPngTexts(file, texts);
      ADD_FAILURE() << "taken: " << file.size() << " bytes";
    } catch (const EPngError& error) {
      EXPECT_STREQ(error.what(), "it is not a PNG file");
    }
  }
}

}  // namespace
}  // namespace quarnel
