#pragma once
// Which parameters changed, marked from any thread and taken by one. A host's parameter queue
// reaches a product on the audio thread, where nothing may touch a control: the product marks
// the parameter, and the editor's tick takes the marks and shows the changes. Marking never
// waits or allocates; a parameter marked twice before a take is taken once.
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>

template <int Count>
class ParameterMarks {
 public:
  void Mark(int index) noexcept {
    if (index < 0 || index >= Count) return;
    mWords[static_cast<size_t>(index / 64)].fetch_or(uint64_t{1} << (index % 64), std::memory_order_release);
  }
  bool Empty() const noexcept {
    for (const auto& word : mWords)
      if (word.load(std::memory_order_relaxed)) return false;
    return true;
  }
  // Calls take(index) for every marked parameter, lowest first, clearing its mark before the
  // call: a mark set meanwhile is taken now or by the next call, never lost.
  template <class Take>
  void TakeEach(Take&& take) {
    for (size_t w = 0; w < mWords.size(); ++w) {
      for (uint64_t bits = mWords[w].exchange(0, std::memory_order_acquire); bits; bits &= bits - 1)
        take(static_cast<int>(w * 64) + std::countr_zero(bits));
    }
  }

 private:
  std::array<std::atomic<uint64_t>, (Count + 63) / 64> mWords{};
};
