#pragma once
// How long a test's long runs last in this build. Random automation and repeated open-and-close
// cycles run at full length in an optimised build, where they cost seconds. A sanitizer runs the
// same code five to twenty times slower and looks at every access as it happens: there the same
// cases (every rate, seed and mode) run on a shorter stretch, which reaches the same paths, so the
// sanitizer trees stay within the test command's time.
namespace platform {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kSanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr bool kSanitizedBuild = true;
#else
inline constexpr bool kSanitizedBuild = false;
#endif
#else
inline constexpr bool kSanitizedBuild = false;
#endif

// full in an optimised build, underSanitizer in a sanitizer's.
template <class T>
constexpr T RunLength(T full, T underSanitizer) {
  return kSanitizedBuild ? underSanitizer : full;
}

}  // namespace platform
