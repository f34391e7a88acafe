// The names of the platform classes and interfaces the game reaches through the bridge, shared by
// the game's callers and the desktop stand-ins that answer for them.
#pragma once

#include <cstdint>

namespace engine {

namespace platform_class {
inline constexpr const char* AdSdk = "com.brenvo.adsdk.AdSdk";
inline constexpr const char* AdCallback = "com.brenvo.adsdk.base.Callback";
inline constexpr const char* AdShowListener = "com.brenvo.adsdk.base.AdShowAdListener";
inline constexpr const char* Iap = "com.brenvo.iap.IAP";
inline constexpr const char* IapListener = "com.brenvo.iap.base.IAPListener";
// The engine's activity class (SDL's on Android); its static field holds the current activity.
inline constexpr const char* Activity = "org.libsdl.app.SDLActivity";
inline constexpr const char* ActivityField = "mSingleton";
inline constexpr const char* ShareSheet = "com.brenvo.share.ShareSheet";
inline constexpr const char* ShareListener = "com.brenvo.share.ShareListener";
inline constexpr const char* Social = "com.brenvo.social.SocialSdk";
inline constexpr const char* SocialInitListener = "com.brenvo.social.InitListener";
inline constexpr const char* Analytics = "com.brenvo.analytics.Analytics";
inline constexpr const char* Browser = "com.brenvo.platform.Browser";
} // namespace platform_class

// Results of the share sheet's listener (OnShareResult).
enum class ShareResult : int32_t { Unknown = 0, Shared = 1, NotShared = 2 };

} // namespace engine
