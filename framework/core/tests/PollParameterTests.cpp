/*
 * Checks how the polling calls compare a parameter's current value with a cache that the caller
 * keeps. A difference returns true and updates the cache, so the next poll stays quiet until the
 * value moves again. An index outside the two parameters reports no change. The tests write the
 * values directly, with no host or editor call in between.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "framework/core/testing/RecordingWrapper.h"

namespace {

class Polled : public RecordingWrapper {
public:
  Polled() : RecordingWrapper(2, "2-2") {
    ParameterAt(0)->DefineDouble("Level", 0.5, -10, 10, 0.0);
    ParameterAt(1)->DefineDouble("Scale", 2.0, 0, 1e12, 0.0);
  }
};

TEST(PollParameterChange, ReportsEachChangeOnce) {
  Polled plug;
  double cache = 0.0;
  EXPECT_TRUE(plug.PollParameterChange(cache, 0));
  EXPECT_EQ(cache, 0.5);
  EXPECT_FALSE(plug.PollParameterChange(cache, 0));
  plug.ParameterAt(0)->value = 0.5000001;
  EXPECT_TRUE(plug.PollParameterChange(cache, 0));
  EXPECT_FALSE(plug.PollParameterChange(cache, 0));

  plug.ParameterAt(0)->value = std::nan("");
  EXPECT_TRUE(plug.PollParameterChange(cache, 0));
  EXPECT_TRUE(plug.PollParameterChange(cache, 0));  // not a number never equals its cache

  EXPECT_FALSE(plug.PollParameterChange(cache, -1));
  EXPECT_FALSE(plug.PollParameterChange(cache, 2));
}

TEST(PollParameterChangeInt, SeesOnlyTheIntegerPart) {
  struct Step {
    double value;
    bool changed;
    int cache;
  };
  const Step steps[] = {
      {2.2, true, 2},  {2.9, false, 2}, {3.0, true, 3},   {-0.5, true, 0}, {0.7, false, 0},
      {-1.9, true, -1}, {1e12, true, std::numeric_limits<int>::max()},
  };
  Polled plug;
  int cache = -7;
  // One cache runs through the steps, so their order matters: -0.5 truncates towards zero to 0, a
  // change from 3, and 0.7 then gives 0 again. 1e12 exceeds an int and is held at its maximum.
  for (const Step& s : steps) {
    plug.ParameterAt(1)->value = s.value;
    EXPECT_EQ(plug.PollParameterChangeInt(cache, 1), s.changed) << s.value;
    EXPECT_EQ(cache, s.cache) << s.value;
  }
  plug.ParameterAt(1)->value = std::nan("");
  EXPECT_TRUE(plug.PollParameterChangeInt(cache, 1));
  EXPECT_FALSE(plug.PollParameterChangeInt(cache, 5));
}

}  // namespace
