#pragma once
// For the tests of Fennick's files: a sender and a receiver made one after the other through a
// host side pair up (on channel 1, as the table gives them); listening to the pre-FX side, the receiver plays what the
// sender was given, whatever the chain between them made of it (here its inverse).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/hosting/HostedPlugin.h"

namespace fennick_files {

constexpr int kABFX = 8;

inline void ExpectPairing(hosting::HostedPlugin& sender, hosting::HostedPlugin& receiver) {
  for (hosting::HostedPlugin* p : {&sender, &receiver}) {
    ASSERT_TRUE(p->Setup(48000, 256, false));
    p->SetActive(true);  // not every format has the call
  }
  ASSERT_TRUE(receiver.SetParameter(kABFX, 0.0));
  std::vector<double> in(256), mid0(256), mid1(256), out0(256), out1(256);
  for (int block = 0; block < 4; ++block) {
    for (int i = 0; i < 256; ++i) in[size_t(i)] = 0.25 * std::sin(0.05 * (block * 256 + i));
    const double* sIn[2] = {in.data(), in.data()};
    double* sOut[2] = {mid0.data(), mid1.data()};
    ASSERT_TRUE(sender.Process(sIn, sOut, 256));
    for (int i = 0; i < 256; ++i) mid0[size_t(i)] = -mid0[size_t(i)], mid1[size_t(i)] = -mid1[size_t(i)];
    const double* rIn[2] = {mid0.data(), mid1.data()};
    double* rOut[2] = {out0.data(), out1.data()};
    ASSERT_TRUE(receiver.Process(rIn, rOut, 256));
  }
  for (int i = 0; i < 256; i += 15) EXPECT_NEAR(out1[size_t(i)], in[size_t(i)], 1e-6) << i;
  for (hosting::HostedPlugin* p : {&sender, &receiver}) p->SetActive(false);
}

}  // namespace fennick_files
