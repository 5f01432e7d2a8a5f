#pragma once
// The image arithmetic the skinned controls share: which frame shows a value, and how an
// extended control's drawn image, bounds and text style follow a GUI rescale.
#include "framework/graphics/core/IBounds.h"
#include "framework/graphics/core/IFontStyle.h"
#include "framework/graphics/core/ISkinImage.h"

class IGraphics;

// Frame 1 shows value 0 and the last frame value 1: int((frames - 1) x value + 0.5) + 1, kept
// within 1..frames; always 1 for fewer than two frames.
int FrameFromValue(int frames, double value) noexcept;

// The bounds of one frame of the image placed at (x, y), in editor units.
IBounds ImageFrameBounds(int x, int y, const ISkinImage& image) noexcept;

// The next value of a switch of that many frames: one frame further, and past the last frame
// back to 0 (a switch of fewer than two frames toggles between 0 and 1).
double StepSwitchValue(int frames, double value) noexcept;

// The unscaled image resampled for the GUI scale: int(int(width / image scale x) x scale x) by
// int(int(height / image scale y) x scale y), from the editor's scaled-image cache. Without an
// editor the unscaled image itself.
ISkinImage RescaleSkinImage(IGraphics* graphics, const ISkinImage& unscaled, double scaleX, double scaleY);

// Left and right times the editor's GUI scale x, top and bottom times its scale y, each
// truncated. Without an editor the bounds themselves.
IBounds ScaleBoundsByGui(const IGraphics* graphics, const IBounds& unscaled) noexcept;

// The unscaled style at size int(size x scale y), with no font yet: the next drawing fetches one
// of the new size.
IFontStyle RescaleFontStyle(const IFontStyle& unscaled, double scaleY) noexcept;

// The style a greyed control draws with: its text alpha halved.
IFontStyle GreyedFontStyle(const IFontStyle& style, bool greyed) noexcept;
