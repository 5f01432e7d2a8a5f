/*
 * Holds the parameter points and events of a process block in vectors that are refilled block
 * after block. ParameterChanges keeps its used queues at the front of mQueues, the first mUsed of
 * them, and finds a parameter's queue by linear search before taking a new one. Add goes through
 * that lookup and then addPoint, which keeps points sorted; Clear readies the queues for the next
 * block.
 */
#include "platform/vst3/host/ProcessQueues.h"

#include <algorithm>

namespace vst3host {

namespace {
// Shared queryInterface body. It takes no reference on success because these objects' addRef and
// release are constant.
template <class I, class T>
vst3::Result Answer(T* self, const uint8_t* iid, void** obj) {
  if (!obj) return vst3::kInvalidArgument;
  if (vst3::SameTuid(iid, vst3::FUnknown::iid) || vst3::SameTuid(iid, I::iid)) {
    *obj = static_cast<I*>(self);
    return vst3::kResultOk;
  }
  *obj = nullptr;
  return vst3::kNoInterface;
}
}  // namespace

vst3::Result ParamValueQueue::queryInterface(const uint8_t* iid, void** obj) {
  return Answer<vst3::IParamValueQueue>(this, iid, obj);
}

vst3::Result ParamValueQueue::getPoint(int32_t index, int32_t* sampleOffset, double* value) {
  if (index < 0 || index >= getPointCount() || !sampleOffset || !value) return vst3::kInvalidArgument;
  *sampleOffset = points[static_cast<size_t>(index)].offset;
  *value = points[static_cast<size_t>(index)].value;
  return vst3::kResultOk;
}

vst3::Result ParamValueQueue::addPoint(int32_t sampleOffset, double value, int32_t* index) {
  // upper_bound places a point after those with an equal offset, so equal offsets stay in call
  // order: adding 32 to 0, 32, 64 gives index 2.
  auto at = std::upper_bound(points.begin(), points.end(), sampleOffset,
                             [](int32_t offset, const Point& point) { return offset < point.offset; });
  at = points.insert(at, {sampleOffset, value});
  if (index) *index = static_cast<int32_t>(at - points.begin());
  return vst3::kResultOk;
}

ParameterChanges::ParameterChanges(int capacity) : mQueues(static_cast<size_t>(capacity)) {
  for (ParamValueQueue& queue : mQueues) queue.points.reserve(64);
}

vst3::Result ParameterChanges::queryInterface(const uint8_t* iid, void** obj) {
  return Answer<vst3::IParameterChanges>(this, iid, obj);
}

vst3::IParamValueQueue* ParameterChanges::getParameterData(int32_t index) {
  return index >= 0 && index < mUsed ? &mQueues[static_cast<size_t>(index)] : nullptr;
}

vst3::IParamValueQueue* ParameterChanges::addParameterData(const vst3::ParamId* id, int32_t* index) {
  if (!id) return nullptr;
  for (int32_t i = 0; i < mUsed; ++i) {
    if (mQueues[static_cast<size_t>(i)].id != *id) continue;
    if (index) *index = i;
    return &mQueues[static_cast<size_t>(i)];
  }
  // With the default capacity of 256, this first grows at the 257th distinct parameter between two
  // Clear calls.
  if (mUsed == static_cast<int32_t>(mQueues.size())) mQueues.emplace_back();
  ParamValueQueue& queue = mQueues[static_cast<size_t>(mUsed)];
  queue.id = *id;
  // A slot reused after Clear still has its old points; this drops them but keeps their storage.
  queue.points.clear();
  if (index) *index = mUsed;
  ++mUsed;
  return &queue;
}

void ParameterChanges::Add(vst3::ParamId id, int32_t offset, double value) {
  vst3::IParamValueQueue* queue = addParameterData(&id, nullptr);
  queue->addPoint(offset, value, nullptr);
}

// Only the count is reset, so the queues keep their reserved points.
void ParameterChanges::Clear() noexcept { mUsed = 0; }

vst3::Result EventList::queryInterface(const uint8_t* iid, void** obj) {
  return Answer<vst3::IEventList>(this, iid, obj);
}

vst3::Result EventList::getEvent(int32_t index, vst3::Event* e) {
  if (index < 0 || index >= static_cast<int32_t>(mEvents.size()) || !e) return vst3::kInvalidArgument;
  *e = mEvents[static_cast<size_t>(index)];
  return vst3::kResultOk;
}

vst3::Result EventList::addEvent(vst3::Event* e) {
  if (!e) return vst3::kInvalidArgument;
  mEvents.push_back(*e);
  return vst3::kResultOk;
}

}  // namespace vst3host
