#pragma once
// The plain state chunk carries one double per parameter and nothing that names the product, so
// a product that reads it tells its own from another's by the values: a chunk is its own when
// every value lies in its parameter's range and is a whole number wherever the parameter is not
// continuous. Another product's bytes, or bytes cut short, fail at once.
class IFxBase;
class IStateBuffer;

bool PlainStateFits(const IFxBase& plugin, const IStateBuffer* chunk, int pos) noexcept;
