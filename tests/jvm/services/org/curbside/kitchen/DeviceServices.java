package org.curbside.kitchen;

// Stands in for the device services: vibrate only; cancelVibrate is missing on purpose, and one
// run of the test leaves this whole class off the class path.
public final class DeviceServices {
    public static void vibrate(int milliseconds) {
        KitchenActivity.record("vibrate:" + milliseconds);
    }
}
