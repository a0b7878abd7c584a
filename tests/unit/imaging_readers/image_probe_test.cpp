// image-probe: the whole loading chain from a file to a PAM file, its one-line answers and its
// refusals, run as the program itself.
#include "metafile_cases.h"
#include "readers_support.h"

#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace {
using namespace readers_test;

// The result of one run of the program: its exit code and everything it wrote to standard output.
struct ProbeRun {
  // exitCode also stays -1 when popen fails.
  int exitCode = -1; // -1: ended by a signal
  std::string output;
};

// The prefix goes before the program path, so it can set environment variables or wrap the run in
// timeout. Standard error is dropped, so the output holds standard output only.
ProbeRun probe(const std::string& arguments, const std::string& prefix = "") {
  ProbeRun run;
  // Under the sanitizers a fault ends the program with its own code, never taken for a refusal.
  const std::string command = "ASAN_OPTIONS=detect_leaks=0:exitcode=86 UBSAN_OPTIONS=exitcode=87 " +
                              prefix + std::string(IMAGE_PROBE_PATH) + " " + arguments +
                              " 2>/dev/null";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe)
    return run;
  char buffer[256];
  // Gathers every line of output into one string, newlines included.
  while (std::fgets(buffer, sizeof buffer, pipe))
    run.output += buffer;
  const int status = pclose(pipe);
  // An end by signal gives -1, which no test accepts as an exit code.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

void writeFile(const std::string& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Single quotes keep a path with spaces as one shell word.
std::string quoted(const std::string& path) {
  return "'" + path + "'";
}

// Each test gets its own temporary directory, which is removed along with the fixture, and temp
// names a file inside it.
class ImageProbe : public ::testing::Test {
protected:
  std::string temp(const std::string& name) const {
    return dir_.filePath(QString::fromStdString(name)).toStdString();
  }
  QTemporaryDir dir_;
};

TEST_F(ImageProbe, LoadsEveryFormatAndWritesPam) {
  // The left column, x of 0, is fully transparent, and every other pixel is opaque.
  QImage png(5, 4, QImage::Format_ARGB32);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x)
      png.setPixel(x, y, qRgba(x * 50, y * 60, 90, x == 0 ? 0 : 255));
  ASSERT_TRUE(png.save(QString::fromStdString(temp("made.png"))));

  struct Case {
    std::string options, input, line;
  };
  // Each case gives the options, the input and the one line the program must print, as width x
  // height type number.
  const Case cases[] = {
      {"--no-gdiplus", dataPath("gif/opaque89.gif"), "24x16 type 9"},
      {"--no-gdiplus", dataPath("gif/transparent.gif"), "24x16 type 9"},
      {"--no-gdiplus", dataPath("bmp/rle8.bmp"), "23x11 type 1"},
      {"--no-gdiplus", dataPath("bmp/argb32.bmp"), "23x11 type 6"},
      {"--no-gdiplus --icon-size 48", dataPath("ico/multi.ico"), "48x48 type 8"},
      {"--no-gdiplus --icon-size 32 --icon-depth 4", dataPath("ico/multi.ico"), "32x32 type 3"},
      {"--icon-size 256", dataPath("ico/multi.ico"), "256x256 type 11"},
      {"--no-gdiplus", dataPath("ico/pointer.cur"), "32x32 type 12"},
      {"--no-gdiplus --no-zlib", temp("made.png"), "5x4 type 10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options + " " + c.input);
    const std::string out = temp("out.pam");
    const ProbeRun run = probe(c.options + " " + quoted(c.input) + " " + quoted(out));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, c.line + "\n");
    // The PAM holds straight colours of the premultiplied picture: opaque pictures are exactly
    // what Qt reads.
    const QImage written = pamImage(readFile(out));
    ASSERT_FALSE(written.isNull());
    const QImage reference = qtDecode(readFile(c.input));
    // Only the opaque GIF and the RLE8 bitmap are compared exactly.
    if (c.input.find("opaque") != std::string::npos || c.input.find("rle8") != std::string::npos) {
      EXPECT_EQ(written, reference);
    }
  }
  // PNG output through the suite's writer holds the same picture.
  const ProbeRun pngRun =
      probe("--no-gdiplus " + quoted(dataPath("gif/opaque89.gif")) + " " + quoted(temp("o.png")));
  EXPECT_EQ(pngRun.exitCode, 0);
  EXPECT_EQ(pngRun.output, "24x16 type 9\n");
  // The written PNG is converted to ARGB32 so that it compares with qtDecode's picture.
  EXPECT_EQ(QImage(QString::fromStdString(temp("o.png"))).convertToFormat(QImage::Format_ARGB32),
            qtDecode(readData("gif/opaque89.gif")));
  // A transparent pixel is written as transparent black.
  const ProbeRun run =
      probe("--no-gdiplus " + quoted(temp("made.png")) + " " + quoted(temp("t.pam")));
  ASSERT_EQ(run.exitCode, 0);
  const QImage written = pamImage(readFile(temp("t.pam")));
  // Pixel (0,1) lies in the transparent column and must be 0 in every channel.
  EXPECT_EQ(written.pixel(0, 1), 0u);
  // Pixel (2,3) is opaque: x * 50 = 100, y * 60 = 180, and blue is 90.
  EXPECT_EQ(written.pixel(2, 3), qRgba(100, 180, 90, 255));
}

// Metafiles are drawn, in the tool's own offscreen GUI application: no display is needed, and
// whatever platform the environment names is not used.
TEST_F(ImageProbe, DrawsMetafilesWithoutADisplay) {
  for (const MetafileCase& c : kMetafileCases) {
    // Each metafile is drawn both with and without --no-gdiplus.
    for (const char* options : {"", "--no-gdiplus "}) {
      SCOPED_TRACE(std::string(options) + c.file);
      const std::string out = temp("metafile.pam");
      const ProbeRun run =
          probe(options + quoted(dataPath(c.file)) + " " + quoted(out),
                "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb timeout 60 ");
      EXPECT_EQ(run.exitCode, 0);
      EXPECT_EQ(run.output, "48x24 type " + std::to_string(c.type) + "\n");
      const QImage written = pamImage(readFile(out));
      EXPECT_TRUE(showsMetafileRectangle(
          written.width(), written.height(), [&](int x, int y) { return written.pixel(x, y); },
          c.colour));
      // Removing the output means the next run cannot pass on a stale file.
      std::remove(out.c_str());
    }
  }
}

// A metafile that cannot be drawn is a failed load, never an empty picture written out.
TEST_F(ImageProbe, MetafileThatCannotBeDrawnIsRefused) {
  for (const MetafileCase& c : kMetafileCases) {
    for (const char* options : {"", "--no-gdiplus "}) {
      SCOPED_TRACE(std::string(options) + c.file);
      const std::string out = temp("undrawn.pam");
      const ProbeRun run = probe(std::string(options) + "--no-metafile-renderer " +
                                 quoted(dataPath(c.file)) + " " + quoted(out));
      // The refusal is exit code 1 with a one-line answer, and no output file is written.
      EXPECT_EQ(run.exitCode, 1);
      EXPECT_EQ(run.output, "cannot load " + dataPath(c.file) + "\n");
      EXPECT_FALSE(QFile::exists(QString::fromStdString(out)));
    }
  }
}

TEST_F(ImageProbe, RefusesWithOneLine) {
  const Bytes bmp = readData("bmp/rgb24.bmp");
  // Cuts the last 3 bytes off a valid bitmap.
  writeFile(temp("cut.bmp"), Bytes(bmp.begin(), bmp.begin() + std::ptrdiff_t(bmp.size() - 3)));
  // A file of 100 'a' bytes matches no format.
  writeFile(temp("text.txt"), Bytes(100, 'a'));
  struct Case {
    std::string arguments, line;
  };
  // The last three cases are malformed command lines: any wording is accepted, but there must
  // still be exit code 1 and exactly one line.
  const Case cases[] = {
      {"--no-gdiplus " + quoted(temp("cut.bmp")) + " " + quoted(temp("o.pam")),
       "cannot load " + temp("cut.bmp")},
      {quoted(temp("text.txt")) + " " + quoted(temp("o.pam")), "cannot load " + temp("text.txt")},
      {quoted(temp("missing.gif")) + " " + quoted(temp("o.pam")),
       "cannot load " + temp("missing.gif")},
      {quoted(dataPath("gif/opaque89.gif")) + " " + quoted(temp("o.bmp")),
       "the output must be named .pam or .png"},
      {quoted(dataPath("gif/opaque89.gif")) + " " + quoted(temp("no/such/folder/o.pam")),
       "cannot write " + temp("no/such/folder/o.pam")},
      {quoted(dir_.path().toStdString()) + " " + quoted(temp("o.pam")),
       "cannot load " + dir_.path().toStdString() + ": it is a directory"},
      {"/dev/zero " + quoted(temp("o.pam")), "cannot load /dev/zero"},
      {"--png-text \xD0\x9A\xD0\xBB\xD1\x8E\xD1\x87=x " + quoted(dataPath("gif/opaque89.gif")) +
           " " + quoted(temp("k.png")),
       "cannot write " + temp("k.png") + ": a PNG text keyword holds a character outside Latin-1"},
      {"--png-time=yesterday " + quoted(dataPath("gif/opaque89.gif")) + " " + quoted(temp("k.png")),
       "cannot write " + temp("k.png") + ": the PNG time is no date and time"},
      {"--png-text a=b " + quoted(dataPath("gif/opaque89.gif")) + " " + quoted(temp("o.pam")),
       "--png-text and --png-time need a .png output"},
      {"--png-text no-equals a.gif b.png", ""},
      {"--icon-size x a.ico b.pam", ""},
      {"only-one-name", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ProbeRun run = probe(c.arguments, "timeout 60 "); // a device read to its end never ends
    EXPECT_EQ(run.exitCode, 1);
    if (!c.line.empty()) {
      EXPECT_EQ(run.output, c.line + "\n");
    }
    // Every refusal prints exactly one line.
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1);
  }
}

// A PNG output carries the asked-for texts (Latin-1 in tEXt, anything else in iTXt) and time.
TEST_F(ImageProbe, PngOutputCarriesTextsAndTime) {
  // The first keyword and value hold characters inside Latin-1, written in UTF-8; the second value
  // holds characters outside Latin-1.
  const ProbeRun run = probe("--png-text 'Gr\xC3\xB6\xC3\x9F"
                             "e=gro\xC3\x9F' --png-text "
                             "'Title=\xD0\x9F\xD1\x80\xD0\xB8' --png-time=2012-12-03T14:05:09 " +
                             quoted(dataPath("gif/opaque89.gif")) + " " + quoted(temp("t.png")));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const Bytes png = readFile(temp("t.png"));
  const std::string bytes(png.begin(), png.end());
  using namespace std::string_literals;
  // tEXt holds the keyword and value converted to Latin-1, with a single zero byte between them.
  EXPECT_NE(bytes.find("tEXtGr\xF6\xDF"
                       "e\0gro\xDF"s),
            std::string::npos);
  // The five zero bytes after the keyword are its terminator, a compression flag and method of 0,
  // and an empty language tag and translated keyword, each with its own terminator, before the
  // UTF-8 text.
  EXPECT_NE(bytes.find("iTXtTitle\0\0\0\0\0\xD0\x9F\xD1\x80\xD0\xB8"s), std::string::npos);
  // tIME holds the given time as a two-byte big-endian year followed by one byte each for month,
  // day, hour, minute and second.
  EXPECT_NE(bytes.find("tIME\x07\xDC\x0C\x03\x0E\x05\x09"s), std::string::npos);
  const ProbeRun now =
      probe("--png-time " + quoted(dataPath("gif/opaque89.gif")) + " " + quoted(temp("now.png")));
  ASSERT_EQ(now.exitCode, 0) << now.output;
  const Bytes stamped = readFile(temp("now.png"));
  EXPECT_NE(std::string(stamped.begin(), stamped.end()).find("tIME"), std::string::npos);
}

// Damaged files of every kind end the program with 0 or 1, never with a crash.
TEST_F(ImageProbe, NeverCrashesOnDamagedFiles) {
  int runs = 0;
  for (const char* file :
       {"gif/interlaced.gif", "ico/multi.ico", "bmp/pal8.bmp", "bmp/argb32.bmp"}) {
    const Bytes good = readData(file);
    // Each file is cut at 57 bytes, at a third of its length and one byte short of its full
    // length; std::min keeps the cut inside a file shorter than 57.
    for (std::size_t cut : {std::size_t(57), good.size() / 3, good.size() - 1}) {
      for (bool flip : {false, true}) {
        Bytes bad(good.begin(), good.begin() + std::ptrdiff_t(std::min(cut, good.size())));
        if (flip)
          for (std::size_t i = 6; i < bad.size(); i += 7)
            bad[i] ^= 0xA5;
        writeFile(temp("bad"), bad);
        const ProbeRun run =
            probe("--no-gdiplus " + quoted(temp("bad")) + " " + quoted(temp("bad.pam")));
        // Sanitizer exit codes 86 and 87, and an end by signal, all fail this check.
        EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 1) << file << " cut " << cut;
        ++runs;
      }
    }
  }
  // 4 files times 3 cuts times 2 flip settings gives 24 runs, which confirms that every
  // combination ran.
  EXPECT_EQ(runs, 24);
}

} // namespace
