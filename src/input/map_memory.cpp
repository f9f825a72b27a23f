#include "input/map_memory.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/blocks.h"

namespace {

struct Block {
  char* start;
  size_t size;  // whole kBlockAlign units
  size_t used;  // bytes handed out from start on
  size_t maps;  // maps in the block not given back yet
};

struct MapBlocks {
  std::mutex mutex;
  std::vector<Block> blocks;  // the newest last
};

MapBlocks& Blocks() {
  static MapBlocks blocks;
  return blocks;
}

constexpr size_t kMapAlign = 64;

}  // namespace

void* TakeMapMemory(size_t bytes) {
  const size_t taken = (bytes + kMapAlign - 1) / kMapAlign * kMapAlign;
  MapBlocks& all = Blocks();
  const std::lock_guard<std::mutex> lock(all.mutex);
  if (!all.blocks.empty()) {
    Block& newest = all.blocks.back();
    if (newest.size - newest.used >= taken) {
      char* memory = newest.start + newest.used;
      newest.used += taken;
      ++newest.maps;
      return memory;
    }
  }
  const size_t size = (taken + kBlockAlign - 1) / kBlockAlign * kBlockAlign;
  all.blocks.reserve(all.blocks.size() + 1);  // before mapping: nothing to undo if it throws
  void* start = MapBlock(size);
  if (start == nullptr) return nullptr;
  all.blocks.push_back(Block{static_cast<char*>(start), size, taken, 1});
  return start;
}

void GiveBackMapMemory(void* memory) {
  auto* const at = static_cast<char*>(memory);
  MapBlocks& all = Blocks();
  const std::lock_guard<std::mutex> lock(all.mutex);
  const auto block = std::find_if(all.blocks.begin(), all.blocks.end(), [at](const Block& b) {
    return b.start <= at && at < b.start + b.size;
  });
  if (block == all.blocks.end() || --block->maps != 0) return;
  UnmapBlock(block->start, block->size);
  all.blocks.erase(block);
}
