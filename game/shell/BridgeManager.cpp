#include "game/shell/BridgeManager.h"

#include "game/shell/AndroidCalls.h"

void BridgeManager::createBanner() { AndroidCalls::showBanner(); }

void BridgeManager::removeBanner() { AndroidCalls::hideBanner(); }

void BridgeManager::showInterstitial() { AndroidCalls::showInterstitital(); }

void BridgeManager::alertClickBack() { AndroidCalls::alertOnClickBack(); }

// Both stay empty on purpose (the launch order still calls createIntersitial); the
// misspelt name is the one the callers use.
void BridgeManager::createIntersitial() {}

void BridgeManager::checkShowBanner() {}
