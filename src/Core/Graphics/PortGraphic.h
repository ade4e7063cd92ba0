#pragma once
// The framework's drawing in one include: canvas, colours, fonts, bitmaps,
// palettes, the bitmap cache, the graphic manager and the bitmap helpers.

#include "Core/Graphics/BMPUtils.h"
#include "Core/Graphics/Bitmap.h"
#include "Core/Graphics/BitmapCache.h"
#include "Core/Graphics/BitmapDest.h"
#include "Core/Graphics/BitmapID.h"
#include "Core/Graphics/BitmapSequence.h"
#include "Core/Graphics/BitmapUtils.h"
#include "Core/Graphics/Canvas.h"
#include "Core/Graphics/CanvasAttributeProxy.h"
#include "Core/Graphics/FontSpec.h"
#include "Core/Graphics/GraphicManager.h"
#include "Core/Graphics/GraphicsClient.h"
#include "Core/Graphics/Palette.h"
#include "Core/Graphics/RGBColor.h"
#include "Core/Graphics/TransparentBitmap.h"
