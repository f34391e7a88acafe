// Makes the shop's, paid packs' and rewarded actions' components buildable from templates (their
// type names and fields). Called once by the game's template registration; repeated calls do
// nothing.
#pragma once

void RegisterShopTemplates();
