"""Builders of the window templates' JSON nodes, shared by the layout generators.

A template is a tree of nodes {"name", "components", "children"}; each component is a dict with
a "type". The generators put tools/ on sys.path (relative to their own folder) and import this
as common.layout. The key order of every dict is part of the committed output: keep it.
"""
INK = "#5B3F8C"        # the game's dark purple, the default text colour
CENTRE = (0.5, 0.5)
GAME_UI = "ui/game/"   # the shared window art (panel, backdrop, buttons)


def rect(size, pos=(0, 0), anchor=CENTRE, pivot=CENTRE, anchor_max=None):
    """A RectTransform; anchor_max defaults to anchor (a point anchor)."""
    return {"type": "RectTransform", "anchorMin": list(anchor),
            "anchorMax": list(anchor_max or anchor), "pivot": list(pivot),
            "sizeDelta": list(size), "anchoredPosition": list(pos)}


def stretch(inset=(0, 0), pos=(0, 0)):
    """A RectTransform filling its parent; inset is the sizeDelta (negative shrinks)."""
    return rect(inset, pos, (0, 0), CENTRE, (1, 1))


def node(name, components, children=None, active=True):
    """A node: children, then "active" (written only when False)."""
    n = {"name": name, "components": components}
    if children:
        n["children"] = children
    if not active:
        n["active"] = False
    return n


def image(sprite, color=None, raycast=False, sliced=None):
    """An Image component; sliced is the border (the same on all four sides)."""
    c = {"type": "Image", "sprite": sprite, "raycastTarget": raycast}
    if color:
        c["color"] = color
    if sliced:
        c["imageType"] = "Sliced"
        c["border"] = [sliced] * 4
    return c


def text(size, color=INK, align="MiddleCenter", wrap=False, min_size=20, value=None):
    """A best-fit Text component, shrinking down to min_size; value is a fixed text."""
    c = {"type": "Text", "fontSize": size, "alignment": align, "color": color,
         "raycastTarget": False, "wrap": wrap, "bestFit": True, "minSize": min_size}
    if value is not None:
        c["text"] = value
    return c


def term(key):
    """The component that fills a Text with the term key in the player's language."""
    return {"type": "LocalizedText", "term": key}


def label(name, box, pos, size, key=None, color=INK, align="MiddleCenter", wrap=False,
          min_size=20, anchor=CENTRE, pivot=CENTRE, value=None):
    """A node holding one Text, localised by key when one is given."""
    comps = [rect(box, pos, anchor, pivot), text(size, color, align, wrap, min_size, value)]
    if key:
        comps.append(term(key))
    return node(name, comps)


def backdrop():
    """The translucent full-screen backdrop behind a dialog; it catches the taps."""
    return node("Backdrop", [stretch(), image(GAME_UI + "backdrop.svg", "#FFFFFFA0", raycast=True)])


def window(name, component, children, rect_comp=None):
    """A window's root: a stretched rect (or rect_comp), a CanvasGroup and the window's component."""
    return {"name": name, "components": [rect_comp or stretch(), {"type": "CanvasGroup"}, component],
            "children": children}


def panel(size, children, pos=(0, 0), art=GAME_UI + "panel.svg"):
    """The sliced panel a dialog's content sits on."""
    return node("Panel", [rect(size, pos), image(art, raycast=True, sliced=48)], children)


# The room and town templates build their components with free keyword arguments and put a
# node's further keys (active, rotation, ...) before its components.

def image_extra(sprite, raycast=True, **extra):
    """An Image component with any further keys; no sprite key when sprite is empty."""
    c = {"type": "Image", "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    c.update(extra)
    return c


def node_extra(name, components, children=None, **extra):
    """A node whose further keys come right after its name."""
    n = {"name": name}
    n.update(extra)
    n["components"] = components
    if children:
        n["children"] = children
    return n
