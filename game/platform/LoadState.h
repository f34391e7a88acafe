// Where an ad kind is in its load cycle: None → Loading → Loaded (back to None on a failed load).
#pragma once

enum class LoadState { None = 0, Loading = 1, Loaded = 2 };
