#pragma once
// The side chain of a product whose widest layout has one as wide as its main input, for its
// IFxWrapperExtras: two channels beside a stereo input, one beside a mono input and in the AAX
// and RTAS layouts. Internal to each build, whose format and channel count the macros give.
#if defined(QF_MONO) || defined(QF_FORMAT_AAX) || defined(QF_FORMAT_RTAS)
constexpr int kMainWidthSideChain = 1;
#else
constexpr int kMainWidthSideChain = 2;
#endif
