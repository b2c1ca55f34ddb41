// Hears the desktop ask a window to close (its close box), also while a modal
// box covers the window: Qt drops such a request before the window sees it,
// since a window under a modal box takes no input. Only an X desktop is heard;
// elsewhere (offscreen) no request comes.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>

namespace vanta {

class CloseRequestWatch final : public QAbstractNativeEventFilter {
public:
    // `onRequest` runs on the window thread for each request, before Qt takes
    // the request up itself (and delivers it as a close event, when no modal
    // box covers the window). Construct on the window thread, after the
    // application object.
    CloseRequestWatch(QWidget& window, std::function<void()> onRequest);
    ~CloseRequestWatch() override;
    CloseRequestWatch(const CloseRequestWatch&) = delete;
    CloseRequestWatch& operator=(const CloseRequestWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    QPointer<QWidget> window_;
    std::function<void()> onRequest_;
    // The X atoms of the request; 0 when there is no X desktop.
    std::uint32_t protocolsAtom_ = 0;
    std::uint32_t deleteWindowAtom_ = 0;
};

} // namespace vanta
