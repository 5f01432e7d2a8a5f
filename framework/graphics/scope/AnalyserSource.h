#pragma once
// The band equalisers' display source of a spectrum analyser: its display points and bins, by
// kind the held maximum first (drawn as a line), then the live and the running mean spectra.
// The arrays stay the analyser's; the owner links them under the lock its set-up holds.
#include "framework/dsp/CSpectrumAnalyser.h"
#include "framework/graphics/scope/ScopeSource.h"

void LinkAnalyserSource(ScopeSource& source, const CSpectrumAnalyser& analyser) noexcept;
