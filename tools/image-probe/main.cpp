// image-probe [--no-gdiplus] [--no-zlib] [--no-metafile-renderer] [--icon-size N]
//             [--icon-depth N] [--png-text KEY=VALUE]... [--png-time[=TIME]] INPUT OUTPUT
// Loads INPUT through the whole loading chain of the image suite and writes the decoded picture
// to OUTPUT (.pam, or .png through the suite's PNG writer, with the given text chunks and a tIME
// chunk of TIME or of the current UTC time). Prints "WIDTHxHEIGHT type N" and exits 0, or prints
// one line saying why (for a PNG file, also why the PNG reader refused it) and exits 1.
// Metafiles are drawn in an offscreen GUI application, so no display is needed; a metafile that
// cannot be drawn (--no-metafile-renderer takes the renderer module as missing) is not loaded.
#include "imaging/codecs/png_reader.h"
#include "imaging/codecs/png_writer.h"
#include "imaging/dib/c32bpp_dib.h"
#include "pam_writer.h"
#include "platform/codepage/codepage.h"
#include "platform/gdi/metafile.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/kernel/library.h"
#include "platform/window/application.h"

#include <charconv>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace {

struct Options {
  bool noGdiplus = false;
  bool noZlib = false;
  bool noMetafileRenderer = false;
  std::int32_t iconSize = 0;
  std::int32_t iconDepth = 32;
  imaging::PngChunkOptions chunks;
  std::string input;
  std::string output;
};

constexpr const char* kUsage =
    "usage: image-probe [--no-gdiplus] [--no-zlib] [--no-metafile-renderer] [--icon-size N] "
    "[--icon-depth N] [--png-text KEY=VALUE]... [--png-time[=TIME]] INPUT OUTPUT";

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
    } else if (arg == "--no-metafile-renderer") {
      o.noMetafileRenderer = true;
    } else if (arg == "--icon-size" || arg == "--icon-depth") {
      const auto value = i + 1 < argc ? number(argv[++i]) : std::nullopt;
      if (!value)
        return std::nullopt;
      (arg == "--icon-size" ? o.iconSize : o.iconDepth) = *value;
    } else if (arg == "--png-text") {
      const std::string_view pair = i + 1 < argc ? argv[++i] : "";
      const std::size_t equals = pair.find('=');
      if (equals == std::string_view::npos)
        return std::nullopt;
      o.chunks.texts.emplace_back(win::fromUtf8(pair.substr(0, equals)),
                                  win::fromUtf8(pair.substr(equals + 1)));
    } else if (arg == "--png-time") {
      o.chunks.time = imaging::CurrentUtcTimeText();
    } else if (arg.starts_with("--png-time=")) {
      o.chunks.time = win::fromUtf8(arg.substr(11));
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

// PNG output goes through the suite's own writer (it needs zlib), with the texts and time asked
// for; empty, or why it was not written.
std::string writePng(const imaging::c32bppDIB& image, const Options& o) {
  imaging::ByteArray unused;
  const imaging::PngSaveResult result =
      imaging::EncodePNG(image, o.chunks, unused, win::fromUtf8(o.output));
  if (result == imaging::PngSaveResult::written)
    return "";
  if (result == imaging::PngSaveResult::notWritten)
    return "cannot write " + o.output;
  return std::string("cannot write ") + o.output + ": " + imaging::describe(result);
}

// ": " and why the suite's PNG reader made no picture, for a regular file it takes; empty
// otherwise. Only as many bytes as the file holds are read, so a device never runs on.
std::string pngReason(const std::string& path) {
  std::error_code error;
  const std::filesystem::path file(path);
  if (!std::filesystem::is_regular_file(file, error))
    return "";
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error || size > 0x7FFFFFFF)
    return "";
  imaging::ByteArray bytes(static_cast<std::size_t>(size));
  std::ifstream in(path, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size())))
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
  if (pam && (!o.chunks.texts.empty() || o.chunks.time))
    return fail("--png-text and --png-time need a .png output");
  if (std::error_code error; std::filesystem::is_directory(o.input, error))
    return fail("cannot load " + o.input + ": it is a directory");
  if (o.noGdiplus)
    win::setGdiplusPresentForTests(false);
  if (o.noZlib)
    win::overrideLibraryMapForTests({{"zlib1.dll", {}}, {"zlib.dll", {}}});
  if (o.noMetafileRenderer)
    win::setMetafileRendererPresentForTests(false);
  win::useOffscreenGui();

  imaging::c32bppDIB image;
  if (!image.LoadPicture_File(win::fromUtf8(o.input), o.iconSize, o.iconSize, false, o.iconDepth))
    return fail("cannot load " + o.input + pngReason(o.input));
  if (pam && !probe::writePam(image, o.output))
    return fail("cannot write " + o.output);
  if (!pam)
    if (const std::string refused = writePng(image, o); !refused.empty())
      return fail(refused);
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
