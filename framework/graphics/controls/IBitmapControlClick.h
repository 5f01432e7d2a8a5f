#pragma once
// The image push button of the vector-drawn editors: an unbound image at (x, y) whose press
// reports its code and shows the last frame until the release. It is the momentary button of
// the control library under the name those editors use.
#include "framework/graphics/controls/IClickControl.h"

using IBitmapControlClick = IClickControl;
