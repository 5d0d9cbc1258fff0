// One clipboard per process, for machines without a display.
#include "internal.h"

namespace orvek::platform::detail {
namespace {

class MemoryBackend final : public Backend {
 public:
  ~MemoryBackend() override { block_release(text_); }

  bool empty() override {
    block_release(text_);
    text_ = nullptr;
    return true;
  }

  bool set_text(HGLOBAL block) override {
    if (block != text_) block_release(text_);
    text_ = block;
    return true;
  }

  std::vector<UINT> formats() override {
    if (text_) return {CF_TEXT};
    return {};
  }

  HGLOBAL text() override { return text_; }
  void closed() override {}

 private:
  HGLOBAL text_ = nullptr;  // only the opener touches it
};

}  // namespace

std::unique_ptr<Backend> make_memory_backend() { return std::make_unique<MemoryBackend>(); }

}  // namespace orvek::platform::detail
