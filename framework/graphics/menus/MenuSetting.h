#pragma once
// A setting chosen in a menu, entered as one edit from the editor whether or not a control is
// bound to it: the host sees it between a begin and an end of edit, the plug-in's parameter-
// change operation runs, and every control bound to the parameter shows it. The plug-in's
// reaction may rebuild the editor, so the caller touches nothing of the menu's control afterwards.
class IFxBase;

void EnterMenuSetting(IFxBase* plug, int paramIndex, double plain);
