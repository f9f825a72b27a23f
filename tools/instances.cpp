#include "instances.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>

namespace {

bool Fits(Instance& in, int32_t x, int32_t y, int32_t z, const BoxSize& s) {
  if (x + s.dx > in.w || y + s.dy > in.h) return false;
  for (int32_t yy = y; yy < y + s.dy; ++yy) {
    for (int32_t xx = x; xx < x + s.dx; ++xx) {
      if (in.heights[static_cast<size_t>(xx + yy * in.w)] < z + s.dz) return false;
      for (int32_t zz = z; zz < z + s.dz; ++zz) {
        if (in.Label(xx, yy, zz) != 0) return false;
      }
    }
  }
  return true;
}

// True when some face neighbour outside the box [x, x+dx) x [y, y+dy) x [z, z+dz) holds label.
bool Touches(Instance& in, int32_t x, int32_t y, int32_t z, const BoxSize& s, int32_t label) {
  auto holds = [&](int32_t xx, int32_t yy, int32_t zz) {
    return xx >= 0 && yy >= 0 && zz >= 0 && xx < in.w && yy < in.h && zz < in.d &&
           in.Label(xx, yy, zz) == label;
  };
  for (int32_t zz = z; zz < z + s.dz; ++zz) {
    for (int32_t yy = y; yy < y + s.dy; ++yy) {
      if (holds(x - 1, yy, zz) || holds(x + s.dx, yy, zz)) return true;
    }
    for (int32_t xx = x; xx < x + s.dx; ++xx) {
      if (holds(xx, y - 1, zz) || holds(xx, y + s.dy, zz)) return true;
    }
  }
  for (int32_t yy = y; yy < y + s.dy; ++yy) {
    for (int32_t xx = x; xx < x + s.dx; ++xx) {
      if (holds(xx, yy, z - 1) || holds(xx, yy, z + s.dz)) return true;
    }
  }
  return false;
}

// Buffered decimal writing for files of hundreds of megabytes.
struct Writer {
  std::FILE* file = nullptr;
  std::string* text = nullptr;
  char buffer[1 << 16];
  size_t used = 0;

  void Flush() {
    if (file) std::fwrite(buffer, 1, used, file);
    if (text) text->append(buffer, used);
    used = 0;
  }
  void Put(std::string_view s) {
    for (char c : s) {
      if (used == sizeof buffer) Flush();
      buffer[used++] = c;
    }
  }
  void Number(int64_t value, char after) {
    if (used + 24 > sizeof buffer) Flush();
    used = static_cast<size_t>(std::to_chars(buffer + used, buffer + sizeof buffer, value).ptr -
                               buffer);
    buffer[used++] = after;
  }
};

// A test-case block after its test-number line: the map size, the height rows, the sizes.
void EmitMapBlock(Writer& out, const Instance& in) {
  out.Number(in.w, ' ');
  out.Number(in.h, '\n');
  for (int32_t y = 0; y < in.h; ++y) {
    for (int32_t x = 0; x < in.w; ++x) {
      out.Number(in.heights[static_cast<size_t>(x + y * in.w)], x + 1 < in.w ? ' ' : '\n');
    }
  }
  out.Number(static_cast<int64_t>(in.allowed.size()), '\n');
  for (const BoxSize& s : in.allowed) {
    out.Number(s.dx, ' ');
    out.Number(s.dy, ' ');
    out.Number(s.dz, '\n');
  }
}

// An entry after its entry line: the d * h label lines.
void EmitLabelLines(Writer& out, const Instance& in) {
  const int32_t* label = in.labels.data();
  for (int64_t line = int64_t{in.h} * in.d; line > 0; --line) {
    for (int32_t x = 0; x < in.w; ++x) out.Number(*label++, x + 1 < in.w ? ' ' : '\n');
  }
}

void EmitInput(Writer& out, const std::vector<const Instance*>& instances) {
  out.Put("Terasovje\n");
  out.Number(static_cast<int64_t>(instances.size()), '\n');
  for (size_t i = 0; i < instances.size(); ++i) {
    out.Put("\n");
    out.Number(static_cast<int64_t>(i + 1), '\n');
    EmitMapBlock(out, *instances[i]);
  }
  out.Flush();
}

void EmitSubmission(Writer& out, const std::vector<const Instance*>& instances,
                    const std::vector<int32_t>& entries) {
  out.Put("000001\nTerasovje\n");
  for (int32_t entry : entries) {
    const Instance& in = *instances[static_cast<size_t>(entry - 1)];
    out.Number(entry, '\n');
    EmitLabelLines(out, in);
  }
  out.Flush();
}

}  // namespace

Instance RandomInstance(std::mt19937_64& rng, const RandomShape& shape) {
  Instance in;
  in.w = shape.w;
  in.h = shape.h;
  std::uniform_int_distribution<int32_t> height(0, shape.maxHeight);
  in.heights.resize(static_cast<size_t>(in.w) * static_cast<size_t>(in.h));
  if (shape.heightTile <= 1) {
    for (int32_t& v : in.heights) v = height(rng);
  } else {
    // One height per tile of heightTile x heightTile columns, tiles drawn in scan order.
    const int32_t tile = shape.heightTile;
    for (int32_t ty = 0; ty < in.h; ty += tile) {
      for (int32_t tx = 0; tx < in.w; tx += tile) {
        const int32_t v = height(rng);
        for (int32_t y = ty; y < std::min(in.h, ty + tile); ++y) {
          for (int32_t x = tx; x < std::min(in.w, tx + tile); ++x) {
            in.heights[static_cast<size_t>(x + y * in.w)] = v;
          }
        }
      }
    }
  }
  in.d = *std::max_element(in.heights.begin(), in.heights.end());

  in.allowed.push_back({1, 1, 1});
  std::uniform_int_distribution<int32_t> extent(1, shape.maxExtent);
  for (int32_t k = 0; k < shape.sizeCount; ++k) {
    in.allowed.push_back({extent(rng), extent(rng), extent(rng)});
  }
  in.labels.assign(in.heights.size() * static_cast<size_t>(in.d), 0);

  std::vector<BoxSize> choices;
  int32_t nextLabel = 1;
  std::uniform_int_distribution<int32_t> coin(0, 1);
  for (int32_t z = 0; z < in.d; ++z) {
    for (int32_t y = 0; y < in.h; ++y) {
      for (int32_t x = 0; x < in.w; ++x) {
        if (z >= in.heights[static_cast<size_t>(x + y * in.w)] || in.Label(x, y, z) != 0) continue;
        choices.clear();
        for (const BoxSize& s : in.allowed) {
          BoxSize turned{s.dy, s.dx, s.dz};
          if (Fits(in, x, y, z, s)) choices.push_back(s);
          if (!(turned == s) && Fits(in, x, y, z, turned)) choices.push_back(turned);
        }
        // 1 1 1 always fits, so there is a choice; favour the larger sizes.
        std::uniform_int_distribution<size_t> pick(0, choices.size() - 1);
        BoxSize s = choices[pick(rng)];
        if (choices.size() > 1 && s == BoxSize{1, 1, 1}) s = choices[pick(rng)];
        int32_t label = nextLabel;
        if (shape.reuseLabels && coin(rng) == 1) {
          std::uniform_int_distribution<int32_t> old(1, std::max(1, nextLabel - 1));
          int32_t candidate = old(rng);
          if (!Touches(in, x, y, z, s, candidate)) label = candidate;
        }
        if (label == nextLabel) ++nextLabel;
        for (int32_t zz = z; zz < z + s.dz; ++zz) {
          for (int32_t yy = y; yy < y + s.dy; ++yy) {
            for (int32_t xx = x; xx < x + s.dx; ++xx) in.Label(xx, yy, zz) = label;
          }
        }
        ++in.boxCount;
      }
    }
  }
  return in;
}

namespace {

// Runs `emit` on a writer into `file` or `text` (whichever is given) and flushes it.
template <class Emitter>
void Emit(std::FILE* file, std::string* text, Emitter emit) {
  auto writer = std::make_unique<Writer>();  // 64 KiB: not for the stack
  writer->file = file;
  writer->text = text;
  emit(*writer);
  writer->Flush();
}

template <class EmitText>
std::string TextOf(EmitText emit) {
  std::string text;
  Emit(nullptr, &text, emit);
  return text;
}

}  // namespace

void WriteInput(std::FILE* out, const std::vector<const Instance*>& instances) {
  Emit(out, nullptr, [&](Writer& w) { EmitInput(w, instances); });
}

void WriteSubmission(std::FILE* out, const std::vector<const Instance*>& instances,
                     const std::vector<int32_t>& entries) {
  Emit(out, nullptr, [&](Writer& w) { EmitSubmission(w, instances, entries); });
}

std::string InputText(const std::vector<const Instance*>& instances) {
  return TextOf([&](Writer& w) { EmitInput(w, instances); });
}

std::string SubmissionText(const std::vector<const Instance*>& instances,
                           const std::vector<int32_t>& entries) {
  return TextOf([&](Writer& w) { EmitSubmission(w, instances, entries); });
}

std::string MapBlockText(const Instance& in) {
  return TextOf([&](Writer& w) { EmitMapBlock(w, in); });
}

std::string LabelLinesText(const Instance& in) {
  return TextOf([&](Writer& w) { EmitLabelLines(w, in); });
}

Instance UnitBoxesInstance(int32_t w, int32_t h) {
  Instance in;
  in.w = w;
  in.h = h;
  in.d = 1;
  in.heights.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 1);
  in.allowed.push_back({1, 1, 1});
  in.labels.resize(in.heights.size());
  for (size_t i = 0; i < in.labels.size(); ++i) in.labels[i] = static_cast<int32_t>(i + 1);
  in.boxCount = static_cast<int32_t>(in.labels.size());
  return in;
}

Instance SingleBoxInstance(int32_t w, int32_t h, int32_t d) {
  Instance in;
  in.w = w;
  in.h = h;
  in.d = d;
  in.heights.assign(static_cast<size_t>(w) * static_cast<size_t>(h), d);
  in.allowed.push_back({w, h, d});
  in.labels.assign(in.heights.size() * static_cast<size_t>(d), 1);
  in.boxCount = 1;
  return in;
}
