// The small platform services behind the SDK facade, reached through the bridge: the attribution
// and analytics client, the social SDK and the system browser.
#pragma once

#include "game/core/EventReporter.h"

#include <functional>
#include <string>

// Sends a named event with string parameters (may be empty) to the attribution client.
void SendAnalyticsEvent(const std::string& name, const EventParams& params = {});

// Starts the social SDK; `onInitComplete` runs on the main thread when it has reported back.
void SocialInit(std::function<void()> onInitComplete);
bool SocialIsInitialized();
void SocialActivateApp();
void SocialLogPurchase(float amount, const std::string& currency);

void OpenUrl(const std::string& url);
