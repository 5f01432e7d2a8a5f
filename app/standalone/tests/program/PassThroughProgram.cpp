// The pass-through test product as a program of its own, and on the recording wrapper.
#include <new>

#include "app/standalone/tests/PassThroughProduct.h"
#include "framework/core/ProductFactory.h"

IFxBase* MakeProductObject(void* hostContext) { return new (std::nothrow) PassThroughProduct(hostContext); }

#if defined(QF_FORMAT_APP)
#include "app/standalone/StandaloneApp.h"
const StandaloneBuild& StandaloneBuildConstants() {
  static const StandaloneBuild build{"PassThrough", 10, 832, 446, "1.2.3"};
  return build;
}
#endif
