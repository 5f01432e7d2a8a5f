// The product of this plug-in file.
#include <new>

#include "framework/core/ProductFactory.h"
#include "products/Palomet/Palomet.h"

IFxBase* MakeProductObject(void* hostContext) { return new (std::nothrow) Palomet(hostContext); }
