// The entry of every product's standalone program.
#include "app/standalone/StandaloneApp.h"

int main() { return RunStandalone(StandaloneBuildConstants()); }
