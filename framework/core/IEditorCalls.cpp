/*
 * Publishes the editor's call table through one atomic pointer; release and acquire let a reader
 * that sees the pointer see the filled table.
 */
#include "framework/core/IEditorCalls.h"

#include <atomic>

namespace {
std::atomic<const IEditorCalls*> gCalls{nullptr};
}

void SetEditorCalls(const IEditorCalls* calls) noexcept { gCalls.store(calls, std::memory_order_release); }

const IEditorCalls* EditorCalls() noexcept { return gCalls.load(std::memory_order_acquire); }
