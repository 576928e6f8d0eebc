// The closing screen: a thank-you, then after two seconds the main frame closes and the program ends.
#pragma once

#include "shell/Screen.h"

#include <memory>

namespace fx {

class ClockTimer;

class Shutdown : public Screen {
    Q_OBJECT
public:
    explicit Shutdown(AppContext& ctx, QWidget* parent = nullptr);
    ~Shutdown() override;

private:
    std::unique_ptr<ClockTimer> m_timer;
};

} // namespace fx
