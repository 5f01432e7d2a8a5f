#pragma once
// Where a product keeps its files: a data folder per product under the user's application-data
// folder, shared by all formats of the product (user presets), and in it one subfolder per format
// ("AAX", "VST", "VST3", "RTAS", "APP") for that format's default preset. Both end in '/', so file
// names are appended directly. A base of the product class.
#include "framework/core/HeapString.h"

class IFxBase;

class IFxPathes {
public:
  // Fills the paths and creates the two folders when missing. The product folder is named after
  // productFolderName, or the plug-in's effect name when that is null. Without an application-data
  // folder both paths stay empty, and the preset code then touches no file.
  void SetUpPaths(const char* productFolderName = nullptr);

  HeapString ProductDataFolder() const { return HeapString(&mProductFolder); }
  HeapString FormatDataFolder() const { return HeapString(&mFormatFolder); }
  HeapString ModulePath() const { return HeapString(&mModulePath); }

  // The format's subfolder name: "VST", "VST3", "AU", "RTAS", "AAX" or "APP".
  static const char* FormatFolderName(int formatId) noexcept;

  IFxBase* plugin = nullptr;  // set by the product before SetUpPaths

private:
  HeapString mModulePath;
  HeapString mProductFolder;
  HeapString mFormatFolder;
};
