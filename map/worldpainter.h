#pragma once

class MapViewport;
class QPainter;
struct MapColours;
struct WorldOutlines;

// Water, land with its coast, and the borders between countries, for the part of the world in view.
void drawWorld(QPainter& painter, const MapViewport& viewport, const WorldOutlines& world, const MapColours& colours);
