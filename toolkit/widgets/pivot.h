// Where a widget's anchor point sits on its rectangle; its position is that point's position.
#pragma once

enum class Pivot { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
