#pragma once
// Fills the palette from the module factory's categories and places, once,
// as the toolbar is built.

class CTBTabsView;
class CModuleFactory;

void BuildModulePalette(CTBTabsView& palette, const CModuleFactory& factory);
