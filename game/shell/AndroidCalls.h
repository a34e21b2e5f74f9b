// The host activity's four static methods, one function each. Every call is fire and
// forget: a host that lacks the class or the method makes it a silent no-op. The
// activity's class path is the build setting BRIGHTFALL_HOST_CLASS.
#pragma once

class AndroidCalls {
public:
    /// Asks the host to show its banner advert ("showBanner").
    static void showBanner();
    /// Asks the host to hide its banner advert ("hideBanner").
    static void hideBanner();
    /// Asks the host for a full-screen advert ("showInterstitital", spelt as the host spells it).
    static void showInterstitital();
    /// Asks the host to show its exit prompt ("clickBackOnMenuScene").
    static void alertOnClickBack();
};
