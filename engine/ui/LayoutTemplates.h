// Template registrations of the layout components (RegisterUiTemplates calls it):
//   {"type": "VerticalLayoutGroup", "padding": [16, 16, 24, 24], "spacing": 12,
//    "childAlignment": "UpperCenter", "childControlWidth": true, "childControlHeight": false,
//    "childForceExpandWidth": true, "childForceExpandHeight": false,
//    "reverseArrangement": false}                        (HorizontalLayoutGroup: the same)
//   {"type": "GridLayoutGroup", "padding": 8, "cellSize": [200, 240], "spacing": [16, 16],
//    "startCorner": "UpperLeft", "startAxis": "Horizontal", "childAlignment": "UpperCenter",
//    "constraint": "FixedColumnCount", "constraintCount": 3}
//   {"type": "ContentSizeFitter", "horizontalFit": "Unconstrained",
//    "verticalFit": "PreferredSize"}                      (or "MinSize")
//   {"type": "LayoutElement", "preferredHeight": 160, "flexibleWidth": 1,
//    "ignoreLayout": false}
// "padding" is one number for every side, [left, right, top, bottom] or
// {"left": .., "right": .., "top": .., "bottom": ..}.
#pragma once

namespace engine {

void RegisterLayoutTemplates();

} // namespace engine
