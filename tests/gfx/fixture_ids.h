// Identifiers of the pictures embedded in the toolkit's test programs.
#pragma once

#define IDR_FIXTURE_STRIP 201
#define IDR_FIXTURE_WAITING_GIF 202
#define IDR_FIXTURE_THEME_JPEG 203
#define IDR_FIXTURE_BANNER_PNG 204
