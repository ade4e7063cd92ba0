#pragma once
// The framework's drawing in one include: canvas, colours, fonts, bitmaps,
// palettes, the bitmap cache, the graphic manager and the bitmap helpers.

#include "Core/BMPUtils.h"
#include "Core/Bitmap.h"
#include "Core/BitmapCache.h"
#include "Core/BitmapDest.h"
#include "Core/BitmapID.h"
#include "Core/BitmapSequence.h"
#include "Core/BitmapUtils.h"
#include "Core/Canvas.h"
#include "Core/CanvasAttributeProxy.h"
#include "Core/FontSpec.h"
#include "Core/GraphicManager.h"
#include "Core/GraphicsClient.h"
#include "Core/Palette.h"
#include "Core/RGBColor.h"
#include "Core/TransparentBitmap.h"
