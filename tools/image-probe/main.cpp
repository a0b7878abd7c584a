// image-probe [--no-gdiplus] [--no-zlib] [--icon-size N] [--icon-depth N] INPUT OUTPUT
// Loads INPUT through the whole loading chain of the image suite and writes the decoded picture
// to OUTPUT (.pam, or .png through the suite's PNG writer). Prints "WIDTHxHEIGHT type N" and exits
// 0, or prints one line saying why (for a PNG file, also why the PNG reader refused it) and
// exits 1.
#include "imaging/codecs/png_reader.h"
#include "imaging/codecs/png_writer.h"
#include "imaging/dib/c32bpp_dib.h"
#include "pam_writer.h"
#include "platform/codepage/codepage.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/kernel/library.h"

#include <charconv>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace {

struct Options {
  bool noGdiplus = false;
  bool noZlib = false;
  std::int32_t iconSize = 0;
  std::int32_t iconDepth = 32;
  std::string input;
  std::string output;
};

constexpr const char* kUsage =
    "usage: image-probe [--no-gdiplus] [--no-zlib] [--icon-size N] [--icon-depth N] INPUT OUTPUT";

std::optional<std::int32_t> number(std::string_view text) {
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size())
    return std::nullopt;
  return value;
}

std::optional<Options> parse(int argc, char** argv) {
  Options o;
  int positional = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--no-gdiplus") {
      o.noGdiplus = true;
    } else if (arg == "--no-zlib") {
      o.noZlib = true;
    } else if (arg == "--icon-size" || arg == "--icon-depth") {
      const auto value = i + 1 < argc ? number(argv[++i]) : std::nullopt;
      if (!value)
        return std::nullopt;
      (arg == "--icon-size" ? o.iconSize : o.iconDepth) = *value;
    } else if (positional == 0) {
      o.input = arg;
      ++positional;
    } else if (positional == 1) {
      o.output = arg;
      ++positional;
    } else {
      return std::nullopt;
    }
  }
  if (positional != 2)
    return std::nullopt;
  return o;
}

bool endsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// PNG output goes through the suite's own writer (it needs zlib).
bool writePng(const imaging::c32bppDIB& image, const std::string& path) {
  imaging::ByteArray unused;
  return imaging::cPNGwriter().SavePNG(image, win::fromUtf8(path), unused);
}

// ": " and why the suite's PNG reader made no picture, for a file it takes; empty otherwise.
std::string pngReason(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const imaging::ByteArray bytes{std::istreambuf_iterator<char>(in),
                                 std::istreambuf_iterator<char>()};
  if (bytes.size() > 0x7FFFFFFF)
    return "";
  imaging::c32bppDIB scratch;
  imaging::cPNGparser reader;
  if (!reader.LoadStream(bytes, scratch, 0, std::int32_t(bytes.size())) ||
      reader.result() == imaging::PngResult::decoded)
    return "";
  return std::string(": ") + imaging::describe(reader.result());
}

int fail(const std::string& reason) {
  std::printf("%s\n", reason.c_str());
  return 1;
}

int run(const Options& o) {
  const bool pam = endsWith(o.output, ".pam");
  if (!pam && !endsWith(o.output, ".png"))
    return fail("the output must be named .pam or .png");
  if (o.noGdiplus)
    win::setGdiplusPresentForTests(false);
  if (o.noZlib)
    win::overrideLibraryMapForTests({{"zlib1.dll", {}}, {"zlib.dll", {}}});

  imaging::c32bppDIB image;
  if (!image.LoadPicture_File(win::fromUtf8(o.input), o.iconSize, o.iconSize, false, o.iconDepth))
    return fail("cannot load " + o.input + pngReason(o.input));
  if (pam ? !probe::writePam(image, o.output) : !writePng(image, o.output))
    return fail("cannot write " + o.output);
  std::printf("%dx%d type %d\n", image.Width(), image.Height(), image.ImageType());
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  const auto options = parse(argc, argv);
  if (!options)
    return fail(kUsage);
  try {
    return run(*options);
  } catch (const std::exception& e) {
    return fail(std::string("error: ") + e.what());
  }
}
