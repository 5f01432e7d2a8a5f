/*
 * Hands its image to the bitmap control and overrides two mouse handlers with empty bodies, so the
 * inherited reactions do not run.
 */
#include "framework/graphics/controls/IBackgroundControl.h"

IBackgroundControl::IBackgroundControl(IFxBase* plug, int x, int y, const ISkinImage& image, int blendMode)
    : IBitmapControlExt(plug, x, y, image, blendMode) {}

void IBackgroundControl::HandlePress(int, int, const IMouseKeys&) {}
void IBackgroundControl::HandleDoubleClick(int, int, const IMouseKeys&) {}
