#pragma once
// Reads the parameter block of a state chunk (binary or XML form, as the plug-in's XML state flag
// says) in two steps: Read checks the whole block and keeps the values aside, Commit sets them.
// So a block that turns out damaged anywhere sets nothing, and a caller with more to check (the
// sectioned chunk) commits only once everything has been read.
#include <string>
#include <vector>

class IFxBase;
class IStateBuffer;

class ParamBlockReader {
public:
  ParamBlockReader(IFxBase& fx, bool selective) noexcept : mFx(fx), mSelective(selective) {}

  // Reads the block at pos, which must end by end (negative: the end of the buffer). Returns the
  // position after the block, or -1 when it is cut short, malformed or another product's.
  int ReadBinary(const IStateBuffer& buffer, int pos, int end = -1);
  int ReadXml(const IStateBuffer& buffer, int pos, int end = -1);
  int Read(const IStateBuffer& buffer, int pos, int end = -1);  // the plug-in's own form

  // Sets the values read (clamped to each range; a selective read only those with the store
  // flag; nothing when the plug-in refused the transfer), and then applies every parameter
  // unless the plug-in suppresses that.
  void Commit();

private:
  struct Staged {
    int index;
    double value;
  };

  IFxBase& mFx;
  bool mSelective;
  bool mAllowed = false;
  bool mNamesSlot0 = false;
  std::vector<Staged> mValues;
  std::string mPresetName;  // the XML form names program slot 0
};
