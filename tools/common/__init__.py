"""Helpers shared by the art and layout generators under tools/."""
