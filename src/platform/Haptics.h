#pragma once

// Tactile feedback for user actions, on the devices that have it.
class Haptics
{
public:
    enum class ImpactStyle { Light, Medium };
    enum class NotificationType { Success };

    virtual ~Haptics() = default;
    virtual void impactOccurred(ImpactStyle style) = 0;
    virtual void notificationOccurred(NotificationType type) = 0;
};
