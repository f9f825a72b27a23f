// vzm-generate: stress files for measuring the evaluator's speed and memory.
//
//   vzm-generate SHAPE [--tests T] [--seed S] OUT_DIR
//
// Writes OUT_DIR/input.txt (T copies of one test case, numbered 1..T), OUT_DIR/submission.txt
// (every test case answered once, in order) and OUT_DIR/expected.txt (the report the evaluator
// must write for them), and prints one line of sizes and box counts. The files depend only on
// the shape, T and the seed. Shapes:
//   flat-unit  1000 x 1000, heights 1, allowed 1 1 1, every cell its own label
//   flat-one   1000 x 1000, heights 1, allowed 1000 1000 1, one label everywhere
//   row        1000000 x 1, heights 1, allowed 1 1 1, every cell its own label
//   tower      1 x 1, height 1000000, allowed 1 1 1000000, label 1
//   random3d   200 x 200, heights 0..25 on 2 x 2 plateaus, 20 allowed sizes (extents 1..4),
//              a random tiling (seeded; about 113,000 boxes)
// The test case is built once; its block and label lines are rendered once and written T times.
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>

#include "instances.h"

namespace {

constexpr const char* kUsage =
    "usage: vzm-generate flat-unit|flat-one|row|tower|random3d [--tests T] [--seed S] OUT_DIR\n";

bool ParsePositive(const char* text, int64_t& value) {
  const char* end = text + std::strlen(text);
  auto [ptr, ec] = std::from_chars(text, end, value);
  return ec == std::errc() && ptr == end && value > 0;
}

bool MakeInstance(std::string_view shape, uint64_t seed, Instance& in) {
  if (shape == "flat-unit") {
    in = UnitBoxesInstance(1000, 1000);
  } else if (shape == "flat-one") {
    in = SingleBoxInstance(1000, 1000, 1);
  } else if (shape == "row") {
    in = UnitBoxesInstance(1000000, 1);
  } else if (shape == "tower") {
    in = SingleBoxInstance(1, 1, 1000000);
  } else if (shape == "random3d") {
    std::mt19937_64 rng(seed);
    RandomShape random;
    random.w = 200;
    random.h = 200;
    random.maxHeight = 25;
    random.sizeCount = 19;  // with 1 1 1: 20 allowed sizes
    random.maxExtent = 4;
    random.heightTile = 2;  // 2 x 2 plateaus, so that wider footprints fit: ~113,000 boxes
    in = RandomInstance(rng, random);
  } else {
    return false;
  }
  return true;
}

struct Output {
  std::FILE* file = nullptr;
  std::string path;
  int64_t bytes = 0;
  bool failed = false;

  bool Open(const std::filesystem::path& p) {
    path = p.string();
    file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
      std::fprintf(stderr, "vzm-generate: cannot create %s: %s\n", path.c_str(),
                   std::strerror(errno));
      return false;
    }
    std::setvbuf(file, nullptr, _IOFBF, size_t{1} << 20);
    return true;
  }
  void Put(std::string_view text) {
    if (std::fwrite(text.data(), 1, text.size(), file) != text.size()) failed = true;
    bytes += static_cast<int64_t>(text.size());
  }
  void PutNumber(int64_t value, char after) {
    char text[24];
    char* end = std::to_chars(text, text + sizeof text - 1, value).ptr;
    *end++ = after;
    Put(std::string_view(text, static_cast<size_t>(end - text)));
  }
  bool Close() {
    if (std::fclose(file) != 0) failed = true;
    file = nullptr;
    if (failed) std::fprintf(stderr, "vzm-generate: cannot write %s\n", path.c_str());
    return !failed;
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::string_view shape;
  const char* outDir = nullptr;
  int64_t tests = 1;
  int64_t seed = 1;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if ((arg == "--tests" || arg == "--seed") && i + 1 < argc) {
      int64_t& target = arg == "--tests" ? tests : seed;
      if (!ParsePositive(argv[++i], target)) {
        std::fprintf(stderr, "vzm-generate: %s needs a positive integer\n", argv[i - 1]);
        return 1;
      }
    } else if (shape.empty()) {
      shape = arg;
    } else if (outDir == nullptr) {
      outDir = argv[i];
    } else {
      std::fputs(kUsage, stderr);
      return 1;
    }
  }
  if (outDir == nullptr) {
    std::fputs(kUsage, stderr);
    return 1;
  }
  if (tests > 2147483647) {
    std::fprintf(stderr, "vzm-generate: --tests must not exceed 2147483647\n");
    return 1;
  }

  Instance in;
  if (!MakeInstance(shape, static_cast<uint64_t>(seed), in)) {
    std::fprintf(stderr, "vzm-generate: unknown shape \"%.*s\"\n%s", static_cast<int>(shape.size()),
                 shape.data(), kUsage);
    return 1;
  }

  std::error_code ec;
  std::filesystem::create_directories(outDir, ec);
  if (ec) {
    std::fprintf(stderr, "vzm-generate: cannot create %s: %s\n", outDir, ec.message().c_str());
    return 1;
  }
  const std::filesystem::path dir(outDir);

  Output input;
  if (!input.Open(dir / "input.txt")) return 1;
  const std::string block = MapBlockText(in);
  input.Put("Terasovje\n");
  input.PutNumber(tests, '\n');
  for (int64_t t = 1; t <= tests; ++t) {
    input.Put("\n");
    input.PutNumber(t, '\n');
    input.Put(block);
  }
  if (!input.Close()) return 1;

  Output submission;
  if (!submission.Open(dir / "submission.txt")) return 1;
  const std::string labels = LabelLinesText(in);
  submission.Put("000001\nTerasovje\n");
  for (int64_t t = 1; t <= tests; ++t) {
    submission.PutNumber(t, '\n');
    submission.Put(labels);
  }
  if (!submission.Close()) return 1;

  Output expected;
  if (!expected.Open(dir / "expected.txt")) return 1;
  expected.Put("OK\n");
  expected.PutNumber(tests, '\n');
  for (int64_t t = 1; t <= tests; ++t) {
    expected.PutNumber(t, ' ');
    expected.PutNumber(in.boxCount, '\n');
  }
  if (!expected.Close()) return 1;

  std::printf(
      "shape=%.*s tests=%lld w=%d h=%d d=%d boxes_per_entry=%d input_bytes=%lld "
      "submission_bytes=%lld total_bytes=%lld\n",
      static_cast<int>(shape.size()), shape.data(), static_cast<long long>(tests), in.w, in.h, in.d,
      in.boxCount, static_cast<long long>(input.bytes), static_cast<long long>(submission.bytes),
      static_cast<long long>(input.bytes + submission.bytes));
  return 0;
}
