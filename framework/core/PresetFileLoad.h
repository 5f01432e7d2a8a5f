#pragma once
// The load of a preset file the user chose in a preset menu, into the working slot 0.
class IFxBase;

// A ".tps" file of this plug-in's maker and product (any version, so that presets saved before
// an update still load; only the parameters stored with presets) or a ".fxp" program of this
// plug-in, by the path's extension (exactly so written): slot 0 becomes the current slot, takes
// the file's state and name and is applied, and the host hears of every value. False, with the
// parameters, every slot and the current slot as they were, for any other file and for one that
// does not load. Editor thread: file I/O, the instance lock only while values change.
bool LoadPresetFileIntoSlotZero(IFxBase& plug, const char* path);
