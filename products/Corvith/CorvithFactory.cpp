// The product of this plug-in file.
#include <new>

#include "framework/core/ProductFactory.h"
#include "products/Corvith/Corvith.h"

IFxBase* MakeProductObject(void* hostContext) { return new (std::nothrow) Corvith(hostContext); }
